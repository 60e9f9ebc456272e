/*
 * zlfInfo.cpp: SQLGetInfo's answers: the driver's own constants, and the
 * InfoTypes whose answers the server's implementation-information table
 * holds; SQLGetFunctions' table of supported function ids.
 */
#include <zlDef.h>
#include <zlf.h>
#include <zld.h>
#include <zli.h>
#include <zls.h>
#include <zlv.h>
#include <zlx.h>

// Answers SQLGetInfo and SQLGetFunctions from constant tables, and asks the server for the
// InfoTypes the driver does not answer itself. zlfGetInfoForm sorts an InfoType into a form by
// looking it up in inclusive ranges, and zlfGetInfo uses that form to decide how wide a value it
// writes. InfoTypes outside gZlfOwn go through zlfReadDictionary, which runs this query on a
// temporary statement of the connection and moves that statement's errors to the caller's error
// stack. zlfGetFunctions needs neither connection nor server, as it builds its answer from
// gZlfFunctions alone.
#define ZLF_DICTIONARY_QUERY \
    "SELECT INTEGER_VALUE, CHARACTER_VALUE INTO ?, ? FROM DICTIONARY_SCHEMA.IMPLEMENTATION_INFO@LOCAL " \
    "WHERE IMPLEMENTATION_INFO_ID = ?"
// Room for 1024 bytes of text and the terminator; the output parameter is bound with a column size
// one less than this.
#define ZLF_TEXT_VALUE_SIZE 1025

#define ZLF_DRIVER_NAME      "rezerododovuvu.d"
#define ZLF_ODBC_VER         "03.52"
#define ZLF_DM_VER           "03.52.0002.0003"
#define ZLF_DRIVER_VER_MAJOR 3
#define ZLF_DRIVER_VER_MINOR 1
#define ZLF_DRIVER_VER_BUILD 9
// Length of the version printed with "%02d.%02d.%04d": 3, 1 and 9 give "03.01.0009", ten
// characters. It has to change together with the format, or when a part outgrows its width.
#define ZLF_DRIVER_VER_LENGTH 10

/* Ranges of InfoTypes, inclusive, with the form of their answers. */
typedef struct zlfInfoRange
{
    // Both ends belong to the range, so a single InfoType is written with equal ends, as in { 9, 9
    // }.
    SQLUSMALLINT mFirst;
    SQLUSMALLINT mLast;
} zlfInfoRange;

// InfoTypes in the gaps are refused, for example 12, 122 and 174 to 9999. An InfoType accepted
// here but listed in none of the three form tables below counts as SQLUINTEGER.
static const zlfInfoRange gZlfAccepted[] =
{
    { 0, 11 }, { 13, 121 }, { 123, 124 }, { 127, 173 }, { 10000, 10005 }, { 10021, 10023 }
};

// The three form tables share no InfoType, so the order in which zlfGetInfoForm tries them does
// not change the result. A new entry should keep it that way.
static const zlfInfoRange gZlfText[] =
{
    { 2, 2 }, { 6, 7 }, { 10, 11 }, { 13, 14 }, { 16, 21 }, { 25, 25 }, { 27, 27 }, { 29, 29 }, { 36, 42 },
    { 45, 45 }, { 47, 47 }, { 73, 73 }, { 77, 77 }, { 87, 87 }, { 89, 90 }, { 94, 94 }, { 103, 103 },
    { 111, 111 }, { 113, 113 }, { 171, 171 }, { 10000, 10000 }, { 10002, 10004 }
};

// These answers are written as SQLUSMALLINT. An InfoType wrongly listed here would leave the upper
// half of a caller's SQLUINTEGER unwritten, and one wrongly left out would write four bytes into a
// two-byte variable.
static const zlfInfoRange gZlfSmall[] =
{
    { 0, 1 }, { 9, 9 }, { 15, 15 }, { 22, 24 }, { 28, 28 }, { 30, 35 }, { 46, 46 }, { 74, 75 }, { 84, 85 },
    { 88, 88 }, { 93, 93 }, { 97, 101 }, { 106, 107 }, { 114, 114 }, { 116, 116 }, { 10005, 10005 }
};

// Answers as wide as a pointer, written as SQLULEN.
static const zlfInfoRange gZlfHandle[] =
{
    { 3, 5 }, { 76, 76 }, { 135, 135 }
};

/* InfoTypes the driver answers itself; every other accepted one is the dictionary's. */
static const zlfInfoRange gZlfOwn[] =
{
    { 2, 7 }, { 10, 10 }, { 12, 13 }, { 16, 16 }, { 76, 77 }, { 81, 81 }, { 84, 84 }, { 116, 116 },
    { 120, 121 }, { 135, 135 }, { 152, 154 }, { 171, 171 }, { 10021, 10023 }
};

// The array is taken by reference so that tCount is deduced and the loop sees the whole table; a
// plain pointer would not compile here.
template< size_t tCount >
static stlBool zlfInRanges( const zlfInfoRange ( &aRanges )[tCount], SQLUSMALLINT aInfoType )
{
    for( const zlfInfoRange & sRange : aRanges )
    {
        if( ( aInfoType >= sRange.mFirst ) && ( aInfoType <= sRange.mLast ) )
        {
            return STL_TRUE;
        }
    }
    return STL_FALSE;
}

// Refusal is decided first, because the last return would otherwise turn any unknown number into
// ZLF_INFO_UINTEGER. For example, 12 is refused, 9 is a SQLUSMALLINT, and 8, accepted but in no
// form table, is a SQLUINTEGER.
zlfInfoForm zlfGetInfoForm( SQLUSMALLINT aInfoType )
{
    if( zlfInRanges( gZlfAccepted, aInfoType ) == STL_FALSE )
    {
        return ZLF_INFO_REFUSED;
    }
    if( zlfInRanges( gZlfText, aInfoType ) == STL_TRUE )
    {
        return ZLF_INFO_TEXT;
    }
    if( zlfInRanges( gZlfSmall, aInfoType ) == STL_TRUE )
    {
        return ZLF_INFO_USMALLINT;
    }
    if( zlfInRanges( gZlfHandle, aInfoType ) == STL_TRUE )
    {
        return ZLF_INFO_HANDLE;
    }
    return ZLF_INFO_UINTEGER;
}

/* The driver's own numeric answers. */
static stlUInt32 zlfOwnNumber( SQLUSMALLINT aInfoType )
{
    // InfoTypes of gZlfOwn with a numeric form and no case here are answered with 0.
    switch( aInfoType )
    {
        case SQL_GETDATA_EXTENSIONS:         return SQL_GD_ANY_ORDER | SQL_GD_BLOCK | SQL_GD_BOUND;
        case SQL_ODBC_INTERFACE_CONFORMANCE: return SQL_OIC_CORE;
        case SQL_PARAM_ARRAY_ROW_COUNTS:     return SQL_PARC_NO_BATCH;
        case SQL_PARAM_ARRAY_SELECTS:        return SQL_PAS_NO_SELECT;
        default:                             return 0;
    }
}

/* Texts are cut like stlStrncpy: at most BufferLength - 1 bytes, always terminated, nothing into 0 bytes. */
static void zlfCopyText( SQLPOINTER aValue, SQLSMALLINT aBufferLength, const stlChar * aText, stlInt16 * aTextLength )
{
    // Only the copy depends on the buffer. The length is reported in full even with a NULL or
    // short buffer, so the caller can see that the text was cut and how much room it needs.
    if( ( aValue != NULL ) && ( aBufferLength > 0 ) )
    {
        stlStrncpy( (stlChar *)aValue, aText, (stlSize)aBufferLength );
    }
    *aTextLength = (stlInt16)stlStrlen( aText );
}

/* The answers the server's implementation-information table holds for one InfoType. */
typedef struct zlfDictionaryValue
{
    SQLUBIGINT mInteger;                        /* starts 0: an InfoType without a row */
    SQLLEN     mIntegerIndicator;
    stlChar    mText[ZLF_TEXT_VALUE_SIZE];      /* starts empty */
    SQLLEN     mTextIndicator;
} zlfDictionaryValue;

/* A record's text after the driver's own "[ODBC][VELLUMBASE]" and without its closing newline. */
static void zlfStripPrefix( const stlChar * aMessage, stlChar * aDetail, stlSize aDetailSize )
{
    // The tag is searched for anywhere in the message, so text in front of it is dropped as well.
    // Without the tag the whole message is kept.
    const stlChar * sText = stlStrstr( aMessage, ZLV_MESSAGE_ODBC );
    stlSize         sLength;

    if( sText == NULL )
    {
        sText = aMessage;
    }
    else
    {
        sText += stlStrlen( ZLV_MESSAGE_ODBC );
        // The product tag is removed only where it directly follows the ODBC tag.
        if( stlStrncmp( sText, ZLV_MESSAGE_PRODUCT, stlStrlen( ZLV_MESSAGE_PRODUCT ) ) == 0 )
        {
            sText += stlStrlen( ZLV_MESSAGE_PRODUCT );
        }
    }

    stlStrncpy( aDetail, sText, aDetailSize );
    // Measured after the copy, so a newline is removed only if it survived the cut to aDetailSize.
    // The test for a length above 0 keeps the index from becoming -1 on an empty detail.
    sLength = stlStrlen( aDetail );
    if( ( sLength > 0 ) && ( aDetail[sLength - 1] == '\n' ) )
    {
        aDetail[sLength - 1] = '\0';
    }
}

/*
 * The temporary statement is never seen by the application, so the errors
 * its execution recorded there become the call's own, each an HY000 with
 * the record's text.  The last record goes first so that the first one
 * stays on top.
 */
static void zlfTakeStatementDiag( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    zldDiagRec * sRec;
    stlChar      sDetail[STL_MAX_ERROR_DETAIL];

    // Record numbers start at 1, so the loop runs from mRecCount down to 1.
    for( stlInt32 i = aStmt->mDiag.mRecCount; i >= 1; i-- )
    {
        // Missing and empty records add nothing. If that leaves the stack empty, zlfReadDictionary
        // pushes a general error itself.
        sRec = zldDiagFindRec( &aStmt->mDiag, i );
        if( ( sRec == NULL ) || ( sRec->mMessageText[0] == '\0' ) )
        {
            continue;
        }
        zlfStripPrefix( sRec->mMessageText, sDetail, STL_SIZEOF( sDetail ) );
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR, sDetail, aErrorStack );
    }
}

/*
 * Reads the InfoType's row on a temporary statement of the connection,
 * which is gone again when this returns; outside autocommit the query may
 * open a transaction, as any query does.
 */
static stlStatus zlfReadDictionary( zlcDbc             * aDbc,
                                    SQLUSMALLINT         aInfoType,
                                    zlfDictionaryValue * aValue,
                                    stlErrorStack      * aErrorStack )
{
    zlsStmt      * sStmt = NULL;
    stlChar      * sSql = NULL;
    stlInt64       sRowCount = -1;
    stlBool        sWithInfo = STL_FALSE;
    SQLUSMALLINT   sInfoType = aInfoType;
    stlErrorStack  sFreeErrors;

    // The zeroes are the answer when the query delivers nothing: integer 0, empty text and a text
    // length of 0.
    stlMemset( aValue, 0x00, STL_SIZEOF( *aValue ) );

    STL_TRY( zlsAlloc( aDbc, &sStmt, aErrorStack ) == STL_SUCCESS );
    // Only a connection in ZLC_STATE_CONNECTED moves on now that it has a statement; any other
    // state is left as it is.
    if( aDbc->mState == ZLC_STATE_CONNECTED )
    {
        aDbc->mState = ZLC_STATE_STATEMENT;
    }

    // Parameter numbers follow the order of the markers in ZLF_DICTIONARY_QUERY: the two INTO
    // targets are 1 and 2, the id in the WHERE clause is 3. Reordering the query means renumbering
    // these binds.
    STL_TRY( zliBindParameter( sStmt, 1, SQL_PARAM_OUTPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &aValue->mInteger,
                               STL_SIZEOF( aValue->mInteger ), &aValue->mIntegerIndicator,
                               aErrorStack ) == STL_SUCCESS );
    STL_TRY( zliBindParameter( sStmt, 2, SQL_PARAM_OUTPUT, SQL_C_CHAR, SQL_VARCHAR, ZLF_TEXT_VALUE_SIZE - 1, 0,
                               aValue->mText, ZLF_TEXT_VALUE_SIZE, &aValue->mTextIndicator,
                               aErrorStack ) == STL_SUCCESS );
    // Bound by address, so sInfoType must stay alive and unchanged until the statement has been
    // executed.
    STL_TRY( zliBindParameter( sStmt, 3, SQL_PARAM_INPUT, SQL_C_USHORT, SQL_INTEGER, 0, 0, &sInfoType, 0, NULL,
                               aErrorStack ) == STL_SUCCESS );

    // The query text passes through the connection's conversion function first; the markers are
    // counted in the converted text, which is the one executed.
    STL_TRY( aDbc->mConvertFuncVector.mConvertSQLFunc( sStmt, (stlChar *)ZLF_DICTIONARY_QUERY, SQL_NTS, &sSql,
                                                       aErrorStack ) == STL_SUCCESS );
    // The row count and the info flag are not looked at afterwards, so a missing row is not told
    // apart from a row of zeroes.
    STL_TRY( zlxExecDirect( sStmt, sSql, zliCountMarkers( sSql ), &sRowCount, &sWithInfo,
                            aErrorStack ) == STL_SUCCESS );

    STL_TRY( zlsFree( sStmt, STL_FALSE, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    // A failed STL_TRY continues here. The statement's records are used only if the failing call
    // left nothing on the caller's stack, and they must be read before zlsFree below gives the
    // statement up.
    if( ( sStmt != NULL ) && ( stlGetErrorStackDepth( aErrorStack ) == 0 ) )
    {
        zlfTakeStatementDiag( sStmt, aErrorStack );
    }
    /* a failure always says something, even when nothing was recorded on the way */
    if( stlGetErrorStackDepth( aErrorStack ) == 0 )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR, NULL, aErrorStack );
    }

    if( sStmt != NULL )
    {
        /* the first failure is the one reported; the free's own errors are dropped */
        STL_INIT_ERROR_STACK( &sFreeErrors );
        STL_IGNORE( zlsFree( sStmt, STL_FALSE, &sFreeErrors ) );
    }

    return STL_FAILURE;
}

// The form is not checked for ZLF_INFO_REFUSED here, so the caller has to turn refused InfoTypes
// away with zlfGetInfoForm first. For numeric answers aTextLength stays 0 and aBufferLength is not
// consulted; aValue must be wide enough for the form.
stlStatus zlfGetInfo( zlcDbc        * aDbc,
                      SQLUSMALLINT    aInfoType,
                      SQLPOINTER      aValue,
                      SQLSMALLINT     aBufferLength,
                      stlInt16      * aTextLength,
                      stlErrorStack * aErrorStack )
{
    zlfInfoForm        sForm = zlfGetInfoForm( aInfoType );
    zlfDictionaryValue sDictionary;

    *aTextLength = 0;

    // SQL_DATABASE_NAME belongs to gZlfOwn but is queried all the same: a failing query fails the
    // call, while the text written further down is empty either way.
    if( ( zlfInRanges( gZlfOwn, aInfoType ) == STL_FALSE ) || ( aInfoType == SQL_DATABASE_NAME ) )
    {
        STL_TRY( zlfReadDictionary( aDbc, aInfoType, &sDictionary, aErrorStack ) == STL_SUCCESS );
    }

    // Each text InfoType of gZlfOwn needs a case here. Without one it would reach the numeric
    // switch at the end and be written as a SQLUINTEGER.
    switch( aInfoType )
    {
        case SQL_DATA_SOURCE_NAME:
        case SQL_SERVER_NAME:
            /* without a data source the answer is the empty text, still terminated */
            zlfCopyText( aValue, aBufferLength, ( aDbc->mDsnName == NULL ) ? "" : aDbc->mDsnName, aTextLength );
            return STL_SUCCESS;
        case SQL_DRIVER_NAME:
            zlfCopyText( aValue, aBufferLength, ZLF_DRIVER_NAME, aTextLength );
            return STL_SUCCESS;
        case SQL_DRIVER_VER:
            // Only the printing depends on the buffer; the length reported is the full one.
            if( ( aValue != NULL ) && ( aBufferLength > 0 ) )
            {
                stlSnprintf( (stlChar *)aValue, (stlSize)aBufferLength, "%02d.%02d.%04d",
                             ZLF_DRIVER_VER_MAJOR, ZLF_DRIVER_VER_MINOR, ZLF_DRIVER_VER_BUILD );
            }
            *aTextLength = ZLF_DRIVER_VER_LENGTH;
            return STL_SUCCESS;
        case SQL_ODBC_VER:
        case SQL_DRIVER_ODBC_VER:
            zlfCopyText( aValue, aBufferLength, ZLF_ODBC_VER, aTextLength );
            return STL_SUCCESS;
        case SQL_DM_VER:
            zlfCopyText( aValue, aBufferLength, ZLF_DM_VER, aTextLength );
            return STL_SUCCESS;
        case SQL_DATABASE_NAME:
            zlfCopyText( aValue, aBufferLength, "", aTextLength );
            return STL_SUCCESS;
        default:
            break;
    }

    // sDictionary is filled only for InfoTypes outside gZlfOwn, so this test must match the one
    // that guards zlfReadDictionary above.
    if( zlfInRanges( gZlfOwn, aInfoType ) == STL_FALSE )
    {
        // The length comes from the indicator, not from the copied text, so it can exceed what was
        // delivered. The negative indicator of a NULL becomes 0, and lengths beyond the range of
        // stlInt16 are held at its maximum.
        if( sForm == ZLF_INFO_TEXT )
        {
            /* a NULL text is the empty answer; a longer one was cut to the bound buffer */
            if( ( aValue != NULL ) && ( aBufferLength > 0 ) )
            {
                stlStrncpy( (stlChar *)aValue, sDictionary.mText, (stlSize)aBufferLength );
            }
            *aTextLength = (stlInt16)STL_MIN( STL_MAX( sDictionary.mTextIndicator, 0 ), STL_INT16_MAX );
            return STL_SUCCESS;
        }
        if( aValue != NULL )
        {
            // The 64-bit integer is reduced to the width of the form by keeping its low bits: as a
            // SQLUSMALLINT, 70000 would become 4464.
            if( sForm == ZLF_INFO_USMALLINT )
            {
                *(SQLUSMALLINT *)aValue = (SQLUSMALLINT)( sDictionary.mInteger & 0xFFFF );
            }
            else
            {
                *(SQLUINTEGER *)aValue = (SQLUINTEGER)( sDictionary.mInteger & 0xFFFFFFFF );
            }
        }
        return STL_SUCCESS;
    }

    // A numeric answer has no length to report, so without a buffer there is nothing left to do.
    if( aValue == NULL )
    {
        return STL_SUCCESS;
    }

    // Only the driver's own numeric answers get this far. Handles are answered with 0 in the full
    // width of SQLULEN.
    switch( sForm )
    {
        case ZLF_INFO_USMALLINT:
            *(SQLUSMALLINT *)aValue = (SQLUSMALLINT)zlfOwnNumber( aInfoType );
            break;
        case ZLF_INFO_HANDLE:
            *(SQLULEN *)aValue = 0;
            break;
        default:
            *(SQLUINTEGER *)aValue = (SQLUINTEGER)zlfOwnNumber( aInfoType );
            break;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * SQLGetFunctions
 */

static const SQLUSMALLINT gZlfFunctions[] =
{
    SQL_API_SQLALLOCCONNECT, SQL_API_SQLALLOCENV, SQL_API_SQLALLOCHANDLE, SQL_API_SQLALLOCSTMT,
    SQL_API_SQLBINDCOL, SQL_API_SQLBINDPARAM, SQL_API_SQLCLOSECURSOR, SQL_API_SQLCOLATTRIBUTE,
    SQL_API_SQLCOLUMNS, SQL_API_SQLCONNECT, SQL_API_SQLDESCRIBECOL, SQL_API_SQLDISCONNECT,
    SQL_API_SQLENDTRAN, SQL_API_SQLERROR, SQL_API_SQLEXECDIRECT, SQL_API_SQLEXECUTE, SQL_API_SQLFETCH,
    SQL_API_SQLFETCHSCROLL, SQL_API_SQLFREECONNECT, SQL_API_SQLFREEENV, SQL_API_SQLFREEHANDLE,
    SQL_API_SQLFREESTMT, SQL_API_SQLGETCONNECTATTR, SQL_API_SQLGETCONNECTOPTION, SQL_API_SQLGETCURSORNAME,
    SQL_API_SQLGETDATA, SQL_API_SQLGETDESCFIELD, SQL_API_SQLGETDESCREC, SQL_API_SQLGETDIAGFIELD,
    SQL_API_SQLGETDIAGREC, SQL_API_SQLGETENVATTR, SQL_API_SQLGETFUNCTIONS, SQL_API_SQLGETINFO,
    SQL_API_SQLGETSTMTATTR, SQL_API_SQLGETSTMTOPTION, SQL_API_SQLGETTYPEINFO, SQL_API_SQLNUMRESULTCOLS,
    SQL_API_SQLPARAMDATA, SQL_API_SQLPREPARE, SQL_API_SQLPUTDATA, SQL_API_SQLROWCOUNT,
    SQL_API_SQLSETCONNECTATTR, SQL_API_SQLSETCONNECTOPTION, SQL_API_SQLSETCURSORNAME,
    SQL_API_SQLSETDESCFIELD, SQL_API_SQLSETDESCREC, SQL_API_SQLSETENVATTR, SQL_API_SQLSETPARAM,
    SQL_API_SQLSETSTMTATTR, SQL_API_SQLSETSTMTOPTION, SQL_API_SQLSPECIALCOLUMNS, SQL_API_SQLSTATISTICS,
    SQL_API_SQLTABLES, SQL_API_SQLTRANSACT, SQL_API_SQLBINDPARAMETER, SQL_API_SQLCOLATTRIBUTE,
    SQL_API_SQLCOLUMNPRIVILEGES, SQL_API_SQLDESCRIBEPARAM, SQL_API_SQLDRIVERCONNECT,
    SQL_API_SQLEXTENDEDFETCH, SQL_API_SQLFOREIGNKEYS, SQL_API_SQLMORERESULTS, SQL_API_SQLNUMPARAMS,
    SQL_API_SQLPARAMOPTIONS, SQL_API_SQLPRIMARYKEYS, SQL_API_SQLPROCEDURECOLUMNS, SQL_API_SQLPROCEDURES,
    SQL_API_SQLSETPOS, SQL_API_SQLTABLEPRIVILEGES
};

// Elements, not bytes: the caller's array must hold this many SQLUSMALLINT for
// SQL_API_ALL_FUNCTIONS.
#define ZLF_ALL_FUNCTIONS_SIZE        100
#define ZLF_ODBC3_ALL_FUNCTIONS_SIZE  SQL_API_ODBC3_ALL_FUNCTIONS_SIZE

// The size of aSupported depends on aFunctionId: ZLF_ALL_FUNCTIONS_SIZE elements,
// ZLF_ODBC3_ALL_FUNCTIONS_SIZE elements, or a single one for any other id. The two array forms are
// cleared first, so functions not listed read as unsupported.
void zlfGetFunctions( SQLUSMALLINT aFunctionId, SQLUSMALLINT * aSupported )
{
    stlInt32 i;

    switch( aFunctionId )
    {
        case SQL_API_ALL_FUNCTIONS:
            stlMemset( aSupported, 0x00, ZLF_ALL_FUNCTIONS_SIZE * STL_SIZEOF( SQLUSMALLINT ) );
            for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZlfFunctions ); i++ )
            {
                // This form has one element per function id, so ids from 100 up have no place in
                // it and would be written past the end. They are reported only by the other two
                // forms.
                if( gZlfFunctions[i] < ZLF_ALL_FUNCTIONS_SIZE )
                {
                    aSupported[gZlfFunctions[i]] = SQL_TRUE;
                }
            }
            break;
        case SQL_API_ODBC3_ALL_FUNCTIONS:
            stlMemset( aSupported, 0x00, ZLF_ODBC3_ALL_FUNCTIONS_SIZE * STL_SIZEOF( SQLUSMALLINT ) );
            for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZlfFunctions ); i++ )
            {
                // A bitmap with 16 ids to an element: the id divided by 16 picks the element, the
                // remainder the bit. Id 1006 sets bit 14 of element 62. An id listed twice in
                // gZlfFunctions just sets the same bit again.
                aSupported[gZlfFunctions[i] >> 4] |= (SQLUSMALLINT)( 1 << ( gZlfFunctions[i] & 0xF ) );
            }
            break;
        default:
            // An id that is not in the table, even an unknown one, is answered with SQL_FALSE and
            // not with an error.
            aSupported[0] = SQL_FALSE;
            for( i = 0; i < (stlInt32)STL_ARRAY_SIZE( gZlfFunctions ); i++ )
            {
                if( gZlfFunctions[i] == aFunctionId )
                {
                    aSupported[0] = SQL_TRUE;
                    break;
                }
            }
            break;
    }
}
