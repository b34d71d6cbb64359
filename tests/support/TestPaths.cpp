/*
 * Returns the build-defined folder strings, so the absolute paths live in this single object file.
 */
#include "TestPaths.h"

const char *cadrelleTestDataDir() { return CADRELLE_TEST_DATA_DIR_VALUE; }
const char *cadrelleBinaryDir() { return CADRELLE_BINARY_DIR_VALUE; }
