/*
 * zllExport.cpp: the shared driver library is the whole driver archive;
 * this unit only gives the library target a source of its own.
 */
