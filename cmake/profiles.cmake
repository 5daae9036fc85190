cmake_minimum_required(VERSION 3.16)
# Profiles of the training build.  For each folder name in TARGETS (object
# folders under FROM): ACTION=clear deletes the counts of an earlier run,
# ACTION=copy puts the counts at the same place under TO, beside the objects
# that are compiled with them, and deletes the counts there that the last run
# did not write (an object the training program no longer links).
foreach(target ${TARGETS})
  set(from "${FROM}/${target}")
  set(to "${TO}/${target}")
  file(GLOB_RECURSE profiles RELATIVE "${from}" "${from}/*.gcda")
  if(ACTION STREQUAL "clear")
    foreach(profile ${profiles})
      file(REMOVE "${from}/${profile}")
    endforeach()
  elseif(ACTION STREQUAL "copy")
    file(GLOB_RECURSE previous RELATIVE "${to}" "${to}/*.gcda")
    foreach(profile ${previous})
      if(NOT profile IN_LIST profiles)
        file(REMOVE "${to}/${profile}")
      endif()
    endforeach()
    foreach(profile ${profiles})
      get_filename_component(folder "${to}/${profile}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(COPY_FILE "${from}/${profile}" "${to}/${profile}" ONLY_IF_DIFFERENT)
    endforeach()
  endif()
endforeach()
