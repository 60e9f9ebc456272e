/*
 * ztqStubDriver.cpp: a driver library for the binding tests.  Built twice:
 * with ZTQ_STUB_WIDE it exports only the wide entry points that take text;
 * without it, only the ANSI ones.  It records the text it is given and
 * answers with the diagnostic records the test sets.
 */
#include <cstring>
#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

namespace
{

// Counts the terminating zero too, so at most 4095 units of a longer text are kept.
const int STUB_TEXT_UNITS   = 4096;
// ztqStubSetRecord and ztqStubSetRecordCount do no range check: an index must stay within 0 to 3
// and a count within 0 to 4.
const int STUB_MAX_RECORDS  = 4;
const int STUB_MESSAGE_SIZE = 512;

struct StubRecord
{
    // Five state characters and the terminating zero.
    SQLWCHAR   mState[6];
    SQLINTEGER mNative;
    SQLWCHAR   mMessage[STUB_MESSAGE_SIZE];
};

// Held as SQLWCHAR in both builds, so a test reads the text back in one form whichever entry
// points the library exports.
SQLWCHAR   gLastText[STUB_TEXT_UNITS];
StubRecord gRecords[STUB_MAX_RECORDS];
int        gRecordCount = 0;
// Indexed by the handle type, whose ODBC codes run from 1 (environment) to 4 (descriptor), so
// element 0 stays unused. Handles of one type share one address and cannot be told apart.
int        gHandles[5];
// Statement handles allocated minus those freed; a test that expects its statements to be released
// can look for 0.
int        gOpenStatements = 0;
int        gRowCount = 0;
// Only the ANSI entry points use it, hence maybe_unused for the wide build.
[[maybe_unused]] int gRowsFetched = 0;
char       gParameter[64];

// Counts SQLWCHAR units up to the zero; wcslen would not do, since SQLWCHAR need not be as wide as
// wchar_t.
int StubLength( const SQLWCHAR * aText )
{
    int sLength = 0;
    while( aText[sLength] != 0 )
    {
        sLength++;
    }
    return sLength;
}

[[maybe_unused]] void StubKeepWide( const SQLWCHAR * aText, SQLINTEGER aLength )
{
    // A length other than SQL_NTS counts units, not bytes, which is why the memcpy below
    // multiplies by the unit size.
    int sLength = ( aLength == SQL_NTS ) ? StubLength( aText ) : aLength;
    // Leaves room for the zero: a text of 5000 units is cut to 4095.
    if( sLength >= STUB_TEXT_UNITS )
    {
        sLength = STUB_TEXT_UNITS - 1;
    }
    memcpy( gLastText, aText, sLength * sizeof( SQLWCHAR ) );
    gLastText[sLength] = 0;
}

[[maybe_unused]] void StubKeepAnsi( const SQLCHAR * aText, SQLINTEGER aLength )
{
    int sLength = ( aLength == SQL_NTS ) ? (int)strlen( (const char *)aText ) : aLength;
    if( sLength >= STUB_TEXT_UNITS )
    {
        sLength = STUB_TEXT_UNITS - 1;
    }
    for( int i = 0; i < sLength; i++ )
    {
        // One byte becomes one unit with no decoding, so a UTF-8 e acute, bytes C3 A9, is kept as
        // the two units 00C3 and 00A9.
        gLastText[i] = aText[i];
    }
    gLastText[sLength] = 0;
}

// Having records set is what makes a connect or an execution fail; the caller then finds the same
// records through the diagnostic call.
SQLRETURN StubAnswer()
{
    return ( gRecordCount > 0 ) ? SQL_ERROR : SQL_SUCCESS;
}

}  // namespace

extern "C" {

/* Test controls */
void ztqStubSetRecord( int aIndex, const SQLWCHAR * aState, int aNative, const SQLWCHAR * aMessage )
{
    StubRecord * sRecord = &gRecords[aIndex];
    // Clearing the record first supplies the zeros after the five state units and after the
    // message, as neither copy below brings one. The message must therefore be shorter than
    // STUB_MESSAGE_SIZE.
    memset( sRecord, 0, sizeof( *sRecord ) );
    memcpy( sRecord->mState, aState, 5 * sizeof( SQLWCHAR ) );
    sRecord->mNative = aNative;
    memcpy( sRecord->mMessage, aMessage, StubLength( aMessage ) * sizeof( SQLWCHAR ) );
}

void ztqStubSetRecordCount( int aCount )
{
    // Records beyond the count stay stored but are not handed out; a count of 0 lets the next
    // connect or execution succeed again.
    gRecordCount = aCount;
}

const SQLWCHAR * ztqStubLastText()
{
    return gLastText;
}

/* Rows the next execution answers: 1, 2, ... in column 1. */
void ztqStubSetRowCount( int aCount )
{
    // Stays in force for later executions too, as an execution resets only the number of rows
    // fetched.
    gRowCount = aCount;
}

int ztqStubOpenStatements()
{
    return gOpenStatements;
}

const char * ztqStubLastParameter()
{
    return gParameter;
}

SQLRETURN SQL_API SQLAllocHandle( SQLSMALLINT aType, SQLHANDLE aInput, SQLHANDLE * aOutput )
{
    (void)aInput;
    *aOutput = &gHandles[aType];
    // Only statements are counted. Allocation succeeds even while diagnostic records are set, so a
    // caller can still get as far as the connect or execution that is meant to fail.
    if( aType == SQL_HANDLE_STMT )
    {
        gOpenStatements++;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFreeHandle( SQLSMALLINT aType, SQLHANDLE aHandle )
{
    (void)aHandle;
    if( aType == SQL_HANDLE_STMT )
    {
        gOpenStatements--;
    }
    return SQL_SUCCESS;
}

#if defined( ZTQ_STUB_WIDE )

SQLRETURN SQL_API SQLConnectW( SQLHDBC aDbc, SQLWCHAR * aDsn, SQLSMALLINT aDsnLength, SQLWCHAR * aUser,
                               SQLSMALLINT aUserLength, SQLWCHAR * aPassword, SQLSMALLINT aPasswordLength )
{
    (void)aDbc;
    (void)aDsn;
    (void)aDsnLength;
    (void)aPassword;
    (void)aPasswordLength;
    // Of the three texts of a connect only the user name is kept for ztqStubLastText.
    StubKeepWide( aUser, aUserLength );
    return StubAnswer();
}

SQLRETURN SQL_API SQLExecDirectW( SQLHSTMT aStmt, SQLWCHAR * aText, SQLINTEGER aLength )
{
    (void)aStmt;
    StubKeepWide( aText, aLength );
    return StubAnswer();
}

/* SQL_DESC_TYPE_NAME answers a text, every other field the number 42. */
SQLRETURN SQL_API SQLColAttributeW( SQLHSTMT aStmt, SQLUSMALLINT aColumn, SQLUSMALLINT aField, SQLPOINTER aText,
                                    SQLSMALLINT aBufferLength, SQLSMALLINT * aTextLength, SQLLEN * aNumber )
{
    (void)aStmt;
    (void)aColumn;
    if( aField == SQL_DESC_TYPE_NAME )
    {
        // The last letter lies outside ASCII, so a caller that converts the name to UTF-8 gets six
        // bytes from five units.
        static const char16_t sName[] = u"CHAR\u00c9";
        int sUnits = (int)( sizeof( sName ) / sizeof( sName[0] ) );
        // This call counts its buffer in bytes: the name needs 12, six units with the zero, and
        // the length reported below is 10, without it.
        if( aBufferLength < (SQLSMALLINT)( sUnits * sizeof( SQLWCHAR ) ) )
        {
            return SQL_ERROR;
        }
        memcpy( aText, sName, sizeof( sName ) );
        *aTextLength = (SQLSMALLINT)( ( sUnits - 1 ) * sizeof( SQLWCHAR ) );
    }
    else
    {
        *aNumber = 42;
    }
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLGetDiagRecW( SQLSMALLINT aType, SQLHANDLE aHandle, SQLSMALLINT aRecord, SQLWCHAR * aState,
                                  SQLINTEGER * aNative, SQLWCHAR * aMessage, SQLSMALLINT aBufferLength,
                                  SQLSMALLINT * aTextLength )
{
    (void)aType;
    (void)aHandle;
    // Records are numbered from 1; SQL_NO_DATA past the last one ends a caller's loop over them.
    if( ( aRecord < 1 ) || ( aRecord > gRecordCount ) )
    {
        return SQL_NO_DATA;
    }
    const StubRecord * sRecord = &gRecords[aRecord - 1];
    memcpy( aState, sRecord->mState, 6 * sizeof( SQLWCHAR ) );
    *aNative = sRecord->mNative;
    int sLength = StubLength( sRecord->mMessage );
    // Here the buffer size counts units. A message of 25 units and a buffer of 10 give 9 units and
    // the zero, while the reported length stays 25, which shows the caller that the text was cut.
    int sCopy = ( sLength < aBufferLength ) ? sLength : aBufferLength - 1;
    memcpy( aMessage, sRecord->mMessage, sCopy * sizeof( SQLWCHAR ) );
    aMessage[sCopy] = 0;
    *aTextLength = (SQLSMALLINT)sLength;
    return SQL_SUCCESS;
}

#else

SQLRETURN SQL_API SQLConnect( SQLHDBC aDbc, SQLCHAR * aDsn, SQLSMALLINT aDsnLength, SQLCHAR * aUser,
                              SQLSMALLINT aUserLength, SQLCHAR * aPassword, SQLSMALLINT aPasswordLength )
{
    (void)aDbc;
    (void)aDsn;
    (void)aDsnLength;
    (void)aPassword;
    (void)aPasswordLength;
    StubKeepAnsi( aUser, aUserLength );
    return StubAnswer();
}

SQLRETURN SQL_API SQLExecDirect( SQLHSTMT aStmt, SQLCHAR * aText, SQLINTEGER aLength )
{
    (void)aStmt;
    StubKeepAnsi( aText, aLength );
    // A new execution starts the rows again from 1.
    gRowsFetched = 0;
    return StubAnswer();
}

// There is one binding for the whole library, not one for each statement. SQLFetch writes through
// both pointers, so SQLBindCol has to come first and the caller's variables must still exist at
// each fetch.
static SQLINTEGER * gBoundValue     = NULL;
static SQLLEN     * gBoundIndicator = NULL;

SQLRETURN SQL_API SQLBindCol( SQLHSTMT aStmt, SQLUSMALLINT aColumn, SQLSMALLINT aType, SQLPOINTER aValue,
                              SQLLEN aLength, SQLLEN * aIndicator )
{
    (void)aStmt;
    (void)aLength;
    // Refuses a binding that SQLFetch could not fill, since it writes a SQLINTEGER for column 1
    // and nothing else.
    if( ( aColumn != 1 ) || ( aType != SQL_C_SLONG ) )
    {
        return SQL_ERROR;
    }
    gBoundValue     = (SQLINTEGER *)aValue;
    gBoundIndicator = aIndicator;
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLFetch( SQLHSTMT aStmt )
{
    (void)aStmt;
    // With a row count of 3, three fetches give 1, 2 and 3 and the fourth gives SQL_NO_DATA
    // without touching the bound variables.
    if( gRowsFetched >= gRowCount )
    {
        return SQL_NO_DATA;
    }
    gRowsFetched++;
    *gBoundValue     = gRowsFetched;
    *gBoundIndicator = sizeof( SQLINTEGER );
    return SQL_SUCCESS;
}

SQLRETURN SQL_API SQLBindParameter( SQLHSTMT aStmt, SQLUSMALLINT aNumber, SQLSMALLINT aIoType,
                                    SQLSMALLINT aValueType, SQLSMALLINT aParameterType, SQLULEN aSize,
                                    SQLSMALLINT aDigits, SQLPOINTER aValue, SQLLEN aLength, SQLLEN * aIndicator )
{
    (void)aStmt;
    (void)aNumber;
    (void)aIoType;
    (void)aParameterType;
    (void)aSize;
    (void)aDigits;
    (void)aLength;
    (void)aIndicator;
    if( aValueType != SQL_C_CHAR )
    {
        return SQL_ERROR;
    }
    // Copies at bind time, at most 63 bytes. The last byte is never written and keeps its initial
    // zero, so the text stays terminated, and strncpy's padding clears what a longer earlier value
    // left.
    strncpy( gParameter, (const char *)aValue, sizeof( gParameter ) - 1 );
    return SQL_SUCCESS;
}

/* Messages are kept as UTF-16 code units; this side hands out their low bytes. */
SQLRETURN SQL_API SQLGetDiagRec( SQLSMALLINT aType, SQLHANDLE aHandle, SQLSMALLINT aRecord, SQLCHAR * aState,
                                 SQLINTEGER * aNative, SQLCHAR * aMessage, SQLSMALLINT aBufferLength,
                                 SQLSMALLINT * aTextLength )
{
    (void)aType;
    (void)aHandle;
    if( ( aRecord < 1 ) || ( aRecord > gRecordCount ) )
    {
        return SQL_NO_DATA;
    }
    const StubRecord * sRecord = &gRecords[aRecord - 1];
    for( int i = 0; i < 6; i++ )
    {
        aState[i] = (SQLCHAR)sRecord->mState[i];
    }
    *aNative = sRecord->mNative;
    int sLength = StubLength( sRecord->mMessage );
    int sCopy = ( sLength < aBufferLength ) ? sLength : aBufferLength - 1;
    for( int i = 0; i < sCopy; i++ )
    {
        // A unit 00E9 leaves as the single byte E9, not as UTF-8.
        aMessage[i] = (SQLCHAR)sRecord->mMessage[i];
    }
    aMessage[sCopy] = 0;
    *aTextLength = (SQLSMALLINT)sLength;
    return SQL_SUCCESS;
}

#endif

}  /* extern "C" */
