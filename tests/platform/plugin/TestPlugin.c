/* A tiny plug-in for the loader tests. */

int OrloTestAdd(int a, int b) { return a + b; }

const char* OrloTestName(void) { return "test plug-in"; }
