/*
 * steOdbcErrorTable.cpp: messages of the ODBC driver (codes 19000..19071).
 *
 * The driver adds a detail text to each entry; the message is the short
 * reference wording of the state.
 */
#include <stlError.h>
#include <steSqlState.h>
#include <steErrorTables.h>

/* States only this layer uses. */
#define STE_SQLSTATE_01004  STL_MAKE_SQLSTATE( '0', '1', '0', '0', '4' )
// The S in the third place is a letter of the state, not a digit. Codes 19027, 19054 and 19035 use
// the three 01Sxx states, which belong to the warning class 01.
#define STE_SQLSTATE_01S01  STL_MAKE_SQLSTATE( '0', '1', 'S', '0', '1' )
#define STE_SQLSTATE_01S02  STL_MAKE_SQLSTATE( '0', '1', 'S', '0', '2' )
#define STE_SQLSTATE_01S07  STL_MAKE_SQLSTATE( '0', '1', 'S', '0', '7' )
// Used by 19068 alone. The other class 07 states in the table, such as 07009, come from
// steSqlState.h.
#define STE_SQLSTATE_07S01  STL_MAKE_SQLSTATE( '0', '7', 'S', '0', '1' )
// 19023 has this state and 19033 has 01004, with identical message text. Only the state tells the
// truncation error from the truncation warning, so the two rows must not be merged.
#define STE_SQLSTATE_22001  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '1' )
// 22007 and 22008 separate two datetime failures: 19037 reports a value in the wrong format, 19036
// a field that overflows.
#define STE_SQLSTATE_22007  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '7' )
#define STE_SQLSTATE_22008  STL_MAKE_SQLSTATE( '2', '2', '0', '0', '8' )
// Goes with 19034, where the characters cannot be cast to the target type; a number that is merely
// too large has 22003 in 19032.
#define STE_SQLSTATE_22018  STL_MAKE_SQLSTATE( '2', '2', '0', '1', '8' )
#define STE_SQLSTATE_25000  STL_MAKE_SQLSTATE( '2', '5', '0', '0', '0' )
#define STE_SQLSTATE_2C000  STL_MAKE_SQLSTATE( '2', 'C', '0', '0', '0' )
// 19064 uses this when the outcome of a statement is unknown. It must stay distinct from 40001 in
// 19063, which says the transaction was rolled back: an application may rerun after that one, but
// after 40003 the work may already have been done.
#define STE_SQLSTATE_40003  STL_MAKE_SQLSTATE( '4', '0', '0', '0', '3' )
#define STE_SQLSTATE_HY003  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '0', '3' )
#define STE_SQLSTATE_HY007  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '0', '7' )
// Two codes share this state: 19000 for a null pointer and 19017 for a bad argument value. The
// state therefore does not lead back to one internal code.
#define STE_SQLSTATE_HY009  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '0', '9' )
// 19018 says that the attribute cannot be set at this moment, whereas a bad value for it is 19019
// with HY024.
#define STE_SQLSTATE_HY011  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '1', '1' )
#define STE_SQLSTATE_HY012  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '1', '2' )
#define STE_SQLSTATE_HY016  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '1', '6' )
// HY019 and HY020 both concern data sent in pieces through SQLPutData: 19060 for a type that
// cannot be split, 19059 for adding a null to a value.
#define STE_SQLSTATE_HY019  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '1', '9' )
#define STE_SQLSTATE_HY020  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '2', '0' )
#define STE_SQLSTATE_HY021  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '2', '1' )
#define STE_SQLSTATE_HY091  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '9', '1' )
#define STE_SQLSTATE_HY096  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '9', '6' )
// HY097, HY098 and HY099 serve 19050, 19051 and 19052, one for each range-checked option of
// SQLSpecialColumns.
#define STE_SQLSTATE_HY097  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '9', '7' )
#define STE_SQLSTATE_HY098  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '9', '8' )
#define STE_SQLSTATE_HY099  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '9', '9' )
// HY100 and HY101 play the same part for SQLStatistics, in 19048 and 19049.
#define STE_SQLSTATE_HY100  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '0', '0' )
#define STE_SQLSTATE_HY101  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '0', '1' )
#define STE_SQLSTATE_HY104  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '0', '4' )
#define STE_SQLSTATE_HY105  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '0', '5' )
// Stands out of numeric order, which has no effect because rows refer to the macros by name. It
// belongs to 19069, memory allocation.
#define STE_SQLSTATE_HY001  STL_MAKE_SQLSTATE( 'H', 'Y', '0', '0', '1' )
#define STE_SQLSTATE_HY106  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '0', '6' )
#define STE_SQLSTATE_HY107  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '0', '7' )
#define STE_SQLSTATE_HY110  STL_MAKE_SQLSTATE( 'H', 'Y', '1', '1', '0' )
#define STE_SQLSTATE_IM002  STL_MAKE_SQLSTATE( 'I', 'M', '0', '0', '2' )
// The counterpart of IM004: 19005 reports a failed connection handle with this state, 19004 a
// failed environment handle with IM004.
#define STE_SQLSTATE_IM005  STL_MAKE_SQLSTATE( 'I', 'M', '0', '0', '5' )
#define STE_SQLSTATE_IM008  STL_MAKE_SQLSTATE( 'I', 'M', '0', '0', '8' )
#define STE_SQLSTATE_IM012  STL_MAKE_SQLSTATE( 'I', 'M', '0', '1', '2' )

// The position of a row is its code minus 19000, and nothing compares it with the number in the
// row's comment. Inserting, removing or moving a row gives every later code the wrong state and
// message, so a new code goes directly before the end row, after 19071. The 72 rows take indexes
// 0..71; without the end row the count would run past the array. Several codes may share a state,
// as 19038 and 19065 share 08S01. The text of 19061 contains a %s, so formatting it takes one
// string argument.
const stlErrorRecord gSteOdbcErrorTable[] =
{
    { STE_SQLSTATE_HY009,  "Invalid use of null pointer" },  /* 19000 */
    { STE_SQLSTATE_HY092,  "Invalid attribute/option identifier" },  /* 19001 */
    { STE_SQLSTATE_08003,  "Connection not open" },  /* 19002 */
    { STE_SQLSTATE_IM001,  "Driver does not support this function" },  /* 19003 */
    { STE_SQLSTATE_IM004,  "Driver's SQLAllocHandle on SQL_HANDLE_ENV failed" },  /* 19004 */
    { STE_SQLSTATE_IM005,  "Driver's SQLAllocHandle on SQL_HANDLE_DBC failed" },  /* 19005 */
    { STE_SQLSTATE_08002,  "Connection name in use" },  /* 19006 */
    { STE_SQLSTATE_HY090,  "Invalid string or buffer length" },  /* 19007 */
    { STE_SQLSTATE_28000,  "Invalid authorization specification" },  /* 19008 */
    { STE_SQLSTATE_HY010,  "Function sequence error" },  /* 19009 */
    { STE_SQLSTATE_24000,  "Invalid cursor state" },  /* 19010 */
    { STE_SQLSTATE_HY012,  "Invalid transaction operation code" },  /* 19011 */
    { STE_SQLSTATE_HYC00,  "Optional feature not implemented" },  /* 19012 */
    { STE_SQLSTATE_HY003,  "Invalid application buffer type" },  /* 19013 */
    { STE_SQLSTATE_07009,  "Invalid descriptor index" },  /* 19014 */
    { STE_SQLSTATE_HY004,  "Invalid SQL data type" },  /* 19015 */
    { STE_SQLSTATE_HY105,  "Invalid parameter type" },  /* 19016 */
    { STE_SQLSTATE_HY009,  "Invalid argument value" },  /* 19017 */
    { STE_SQLSTATE_HY011,  "Attribute cannot be set now" },  /* 19018 */
    { STE_SQLSTATE_HY024,  "Invalid attribute value" },  /* 19019 */
    { STE_SQLSTATE_25000,  "Invalid transaction state" },  /* 19020 */
    { STE_SQLSTATE_HY000,  "General error" },  /* 19021 */
    { STE_SQLSTATE_07005,  "Prepared statement not a cursor-specification" },  /* 19022 */
    { STE_SQLSTATE_22001,  "String data, right truncated" },  /* 19023 */
    { STE_SQLSTATE_HY007,  "Associated statement is not prepared" },  /* 19024 */
    { STE_SQLSTATE_HY092,  "Option type out of range" },  /* 19025 */
    { STE_SQLSTATE_22002,  "Indicator variable required but not supplied" },  /* 19026 */
    { STE_SQLSTATE_01S01,  "Error in row" },  /* 19027 */
    { STE_SQLSTATE_HY016,  "Cannot modify an implementation row descriptor" },  /* 19028 */
    { STE_SQLSTATE_HY091,  "Invalid descriptor field identifier" },  /* 19029 */
    { STE_SQLSTATE_07006,  "Restricted parameter value violation" },  /* 19030 */
    { STE_SQLSTATE_22015,  "Interval field overflow" },  /* 19031 */
    { STE_SQLSTATE_22003,  "Numeric value out of range" },  /* 19032 */
    { STE_SQLSTATE_01004,  "String data, right truncated" },  /* 19033 */
    { STE_SQLSTATE_22018,  "Invalid character value for cast specification" },  /* 19034 */
    { STE_SQLSTATE_01S07,  "Fractional truncation" },  /* 19035 */
    { STE_SQLSTATE_22008,  "Datetime field overflow" },  /* 19036 */
    { STE_SQLSTATE_22007,  "Invalid datetime format" },  /* 19037 */
    { STE_SQLSTATE_08S01,  "Communication link failure" },  /* 19038 */
    { STE_SQLSTATE_HY000,  "An invalid SQL type has occurred" },  /* 19039 */
    { STE_SQLSTATE_34000,  "Invalid cursor name" },  /* 19040 */
    { STE_SQLSTATE_HY000,  "Failed to atomic execution" },  /* 19041 */
    { STE_SQLSTATE_HY110,  "Invalid driver completion" },  /* 19042 */
    { STE_SQLSTATE_IM012,  "DRIVER keyword syntax error" },  /* 19043 */
    { STE_SQLSTATE_08001,  "Client unable to establish connection" },  /* 19044 */
    { STE_SQLSTATE_HY096,  "Information type out of range" },  /* 19045 */
    { STE_SQLSTATE_IM002,  "Data source not found and no default driver specified" },  /* 19046 */
    { STE_SQLSTATE_HY106,  "Fetch type out of range" },  /* 19047 */
    { STE_SQLSTATE_HY100,  "Uniqueness option type out of range" },  /* 19048 */
    { STE_SQLSTATE_HY101,  "Accuracy option type out of range" },  /* 19049 */
    { STE_SQLSTATE_HY097,  "Column type out of range" },  /* 19050 */
    { STE_SQLSTATE_HY098,  "Scope type out of range" },  /* 19051 */
    { STE_SQLSTATE_HY099,  "Nullable type out of range" },  /* 19052 */
    { STE_SQLSTATE_HY021,  "Inconsistent descriptor information" },  /* 19053 */
    { STE_SQLSTATE_01S02,  "Option value changed" },  /* 19054 */
    { STE_SQLSTATE_HY109,  "Invalid cursor position" },  /* 19055 */
    { STE_SQLSTATE_HY107,  "Row value out of range" },  /* 19056 */
    { STE_SQLSTATE_HYT00,  "Timeout expired" },  /* 19057 */
    { STE_SQLSTATE_2C000,  "Invalid or unknown NLS parameter value specified" },  /* 19058 */
    { STE_SQLSTATE_HY020,  "Attempt to concatenate a null value" },  /* 19059 */
    { STE_SQLSTATE_HY019,  "Non-character and non-binary data sent in pieces" },  /* 19060 */
    { STE_SQLSTATE_HY000,  "Invalid 'odbc.ini' specification. property : [%s] " },  /* 19061 */
    { STE_SQLSTATE_IM008,  "Dialog failed" },  /* 19062 */
    { STE_SQLSTATE_40001,  "Transaction rollback" },  /* 19063 */
    { STE_SQLSTATE_40003,  "Statement completion unknown" },  /* 19064 */
    { STE_SQLSTATE_08S01,  "Communication link failure" },  /* 19065 */
    { STE_SQLSTATE_01000,  "General warning" },  /* 19066 */
    { STE_SQLSTATE_HY104,  "Invalid precision or scale value" },  /* 19067 */
    { STE_SQLSTATE_07S01,  "Invalid use of default parameter" },  /* 19068 */
    { STE_SQLSTATE_HY001,  "Memory allocation error" },  /* 19069 */
    { STE_SQLSTATE_08007,  "Connection failure during transaction" },  /* 19070 */
    { STE_SQLSTATE_07002,  "COUNT field incorrect" },  /* 19071 */
    { 0, NULL }
};
