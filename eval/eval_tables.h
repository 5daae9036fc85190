// The EvalTable of the current phase, and the positional sums of the board
// recomputed from it.
#pragma once

// Fills the EvalTable from the scaled tables, then recomputes the sums.
void BuildEvalTables();
// The positional sums of the board from the EvalTable; prints one empty line.
void ComputePositionalSums();
