#pragma once

// With VEXEL_TEST_ALLOCATION_SITES="<from>-<to>" (display refreshes, 60 a second), every
// labelled allocation and every managed object allocated in those refreshes writes its size
// and its call stack to standard error between "site native|managed ..." and "site end"
// lines, for finding what a steady frame still allocates. Called before the managed runtime
// starts: the runtime counts managed allocations only when asked to at its start.
void StartAllocationSites();
