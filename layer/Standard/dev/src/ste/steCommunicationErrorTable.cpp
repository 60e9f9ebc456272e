/*
 * steCommunicationErrorTable.cpp: messages of the wire protocol layer
 * (codes 24000..24007).
 */
#include <stlError.h>
#include <steSqlState.h>
#include <steErrorTables.h>

// Pairs SQLSTATEs with message texts in one constant array where position stands for the code, so
// row 5 is 24005. HV090 is defined here for row 24006.
#define STE_SQLSTATE_HV090  STL_MAKE_SQLSTATE( 'H', 'V', '0', '9', '0' )

// Add rows just before the end mark; inserting earlier shifts every later code. Row 24005 needs
// one string argument.
const stlErrorRecord gSteCommunicationErrorTable[] =
{
    { STE_SQLSTATE_08S01,  "Communication link failure" },  /* 24000 */
    { STE_SQLSTATE_08S01,  "Invalid communication protocol" },  /* 24001 */
    { STE_SQLSTATE_22000,  "Invalid VELLUMBASE_DATA directory" },  /* 24002 */
    { STE_SQLSTATE_22000,  "not supported function" },  /* 24003 */
    { STE_SQLSTATE_22000,  "Invalid interprocess protocol" },  /* 24004 */
    { STE_SQLSTATE_22000,  "Unable to attach the shared memory segment. unable to access the file '%s'" },  /* 24005 */
    { STE_SQLSTATE_HV090,  "Invalid string length or buffer length" },  /* 24006 */
    { STE_SQLSTATE_22000,  "not matched command sequence number" },  /* 24007 */
    { 0, NULL }
};
