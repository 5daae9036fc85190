# Profiles of the training build.  For each folder name in TARGETS (object
# folders under FROM): ACTION=clear deletes the counts of an earlier run,
# ACTION=copy puts the counts at the same place under TO, beside the objects
# that are compiled with them.
foreach(target ${TARGETS})
  set(from "${FROM}/${target}")
  set(to "${TO}/${target}")
  file(GLOB_RECURSE profiles RELATIVE "${from}" "${from}/*.gcda")
  foreach(profile ${profiles})
    if(ACTION STREQUAL "clear")
      file(REMOVE "${from}/${profile}")
    elseif(ACTION STREQUAL "copy")
      get_filename_component(folder "${to}/${profile}" DIRECTORY)
      file(MAKE_DIRECTORY "${folder}")
      file(COPY_FILE "${from}/${profile}" "${to}/${profile}" ONLY_IF_DIFFERENT)
    endif()
  endforeach()
endforeach()
