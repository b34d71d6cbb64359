#pragma once

// Folders of the source and build trees, compiled into one file only so that the other test files do not carry
// absolute paths (their compiled objects then stay shareable between clones through the compiler cache).
const char *cadrelleTestDataDir();
const char *cadrelleBinaryDir();

#define CADRELLE_TEST_DATA_DIR cadrelleTestDataDir()
#define CADRELLE_BINARY_DIR cadrelleBinaryDir()
