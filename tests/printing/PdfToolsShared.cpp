// The PDF reading helpers of the report engine's tests, built into this executable too.
#include "../platform/report/PdfTools.cpp"
