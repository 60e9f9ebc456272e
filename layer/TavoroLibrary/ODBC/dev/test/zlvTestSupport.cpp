/*
 * zlvTestSupport.cpp: what the conversion tests share.
 */
#include <cstdio>
#include <sstream>
#include <unistd.h>
#include <zlvTestSupport.h>

namespace zlvtest
{

// Turns what a conversion leaves behind into values a test can compare. One conversion is called
// on a fresh error stack, and its status, return code, lengths and newest error are copied into a
// Call that outlives that stack. RunSqlToC does this with whatever the test passes in, while
// CToSqlFixture keeps the descriptor records, output value and buffer as shared state: SetUp or
// SetIpd prepares mOut, Run fills it, and Text and Bytes read it afterwards. The remaining helpers
// turn bytes, wide text, numerics and delimited lines into plain strings.
std::string TopSqlState( const stlErrorStack * aErrorStack )
{
    stlChar sState[6] = { 0 };

    if( aErrorStack->mTop < 0 )
    {
        return "";
    }
    stlMakeSqlState( stlGetLastExternalErrorCode( aErrorStack ), sState );
    return sState;
}

/* The SQLSTATE, code and detail of the newest entry into the call's outcome. */
static void TakeTopError( const stlErrorStack * aStack, Call * aCall )
{
    aCall->mState = TopSqlState( aStack );
    aCall->mCode = 0;
    // mTop is the index of the newest entry and is negative on an empty stack, which leaves the
    // detail empty and the code 0. The index is capped so that an mTop beyond the array still
    // reads its last slot.
    if( aStack->mTop >= 0 )
    {
        /* the newest entry, as TopSqlState reads it */
        const stlErrorData & sTop = aStack->mErrorData[STL_MIN( aStack->mTop, STL_ERROR_STACK_DEPTH - 1 )];
        aCall->mDetail = sTop.mDetailErrorMessage;
        aCall->mCode = sTop.mErrorCode;
    }
}

Call RunSqlToC( zlvSqlToCFunc       aFunc,
                SQLHSTMT            aStmt,
                zlcValueBlockNode * aValueBlock,
                dtlDataValue      * aValue,
                stlInt64          * aOffset,
                void              * aTarget,
                zldDescRec        * aArd,
                zldDescRec        * aIpd )
{
    stlErrorStack sStack;
    Call          sCall;

    STL_INIT_ERROR_STACK( &sStack );
    sCall.mIndicator = -999;
    sCall.mReturn = 77;
    sCall.mStatus = aFunc( (zlsStmt *)aStmt, aValueBlock, aValue, aOffset, aTarget, &sCall.mIndicator,
                           aArd, aIpd, &sCall.mReturn, &sStack );
    // Read back whether or not the conversion succeeded, so aOffset must point to a real variable
    // even for calls expected to fail.
    sCall.mOffset = *aOffset;
    TakeTopError( &sStack, &sCall );
    return sCall;
}

std::string Hex( const void * aBytes, size_t aLength )
{
    static const char sDigits[] = "0123456789abcdef";
    std::string       sText;

    for( size_t i = 0; i < aLength; i++ )
    {
        // The unsigned type keeps the shift from carrying a sign: 0xC7 gives indexes 12 and 7,
        // hence "c7".
        stlUInt8 sByte = ( (const stlUInt8 *)aBytes )[i];
        sText += sDigits[sByte >> 4];
        sText += sDigits[sByte & 0x0F];
    }
    return sText;
}

std::string FromHex( const std::string & aHex )
{
    std::string sBytes;

    // Testing i + 1 rather than subtracting from the unsigned size keeps empty text from wrapping
    // around; a last digit without a partner is ignored.
    for( size_t i = 0; i + 1 < aHex.size(); i += 2 )
    {
        sBytes.push_back( (char)std::stoi( aHex.substr( i, 2 ), nullptr, 16 ) );
    }
    return sBytes;
}

std::string ValText( const SQL_NUMERIC_STRUCT & aNumeric )
{
    unsigned __int128 sValue = 0;
    std::string       sText;

    // The lowest byte comes first in val, so the walk starts at the top: 0x39, 0x30 and fourteen
    // zeros become 0x3039, which prints as 12345. All 16 bytes fit the 128-bit value exactly.
    for( int i = 15; i >= 0; i-- )
    {
        sValue = ( sValue << 8 ) | aNumeric.val[i];
    }
    // The body runs once even for zero, which therefore prints as "0" and not as an empty string.
    do
    {
        sText.insert( sText.begin(), (char)( '0' + (int)( sValue % 10 ) ) );
        sValue /= 10;
    } while( sValue != 0 );
    return sText;
}

std::string Narrow( const SQLWCHAR * aText, size_t aUnits )
{
    std::string sText;

    for( size_t i = 0; i < aUnits; i++ )
    {
        // Just the low byte of each unit survives, so the result is meaningful for ASCII text
        // alone.
        sText += (char)aText[i];
    }
    return sText;
}

std::string Narrow( const SQLWCHAR * aText )
{
    size_t sUnits = 0;

    while( aText[sUnits] != 0 )
    {
        sUnits++;
    }
    return Narrow( aText, sUnits );
}

std::vector<std::vector<std::string>> SplitRows( const std::string & aText )
{
    std::vector<std::vector<std::string>> sRows;
    std::istringstream                    sLines( aText );
    std::string                           sLine;

    while( std::getline( sLines, sLine ) )
    {
        std::vector<std::string> sFields;
        size_t                   sStart = 0;
        size_t                   sBar;
        // Empty fields are kept: "a||b" gives "a", "" and "b". A line without a bar becomes a
        // single field through the push after the loop.
        while( ( sBar = sLine.find( '|', sStart ) ) != std::string::npos )
        {
            sFields.push_back( sLine.substr( sStart, sBar - sStart ) );
            sStart = sBar + 1;
        }
        sFields.push_back( sLine.substr( sStart ) );
        sRows.push_back( sFields );
    }
    return sRows;
}

/* The server type that holds a parameter of each IPD SQL type. */
static dtlDataType ServerType( SQLSMALLINT aSqlType )
{
    switch( aSqlType )
    {
        case SQL_BIT:
        case SQL_BOOLEAN:             return DTL_TYPE_BOOLEAN;
        case SQL_TINYINT:
        case SQL_SMALLINT:            return DTL_TYPE_NATIVE_SMALLINT;
        case SQL_INTEGER:             return DTL_TYPE_NATIVE_INTEGER;
        case SQL_BIGINT:              return DTL_TYPE_NATIVE_BIGINT;
        case SQL_REAL:                return DTL_TYPE_NATIVE_REAL;
        case SQL_DOUBLE:              return DTL_TYPE_NATIVE_DOUBLE;
        case SQL_FLOAT:               return DTL_TYPE_FLOAT;
        case SQL_NUMERIC:             return DTL_TYPE_NUMBER;
        case SQL_CHAR:                return DTL_TYPE_CHAR;
        case SQL_VARCHAR:             return DTL_TYPE_VARCHAR;
        case SQL_LONGVARCHAR:         return DTL_TYPE_LONGVARCHAR;
        case SQL_BINARY:              return DTL_TYPE_BINARY;
        case SQL_VARBINARY:           return DTL_TYPE_VARBINARY;
        case SQL_LONGVARBINARY:       return DTL_TYPE_LONGVARBINARY;
        case SQL_TYPE_DATE:           return DTL_TYPE_DATE;
        case SQL_TYPE_TIME:           return DTL_TYPE_TIME;
        case SQL_TYPE_TIMESTAMP:      return DTL_TYPE_TIMESTAMP;
        case SQL_TIME_TZ:             return DTL_TYPE_TIME_WITH_TIME_ZONE;
        case SQL_TIMESTAMP_TZ:        return DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE;
        case SQL_ROWID:               return DTL_TYPE_ROWID;
        case SQL_INTERVAL_YEAR:
        case SQL_INTERVAL_MONTH:
        case SQL_INTERVAL_YEAR_TO_MONTH: return DTL_TYPE_INTERVAL_YEAR_TO_MONTH;
        // Any type without a case above lands here, not only the day-to-second intervals, so a new
        // SQL type needs its own case.
        default:                      return DTL_TYPE_INTERVAL_DAY_TO_SECOND;
    }
}

void CToSqlFixture::SetUp()
{
    zltest::ConnectedFixture::SetUp();
    std::memset( &mApd, 0x00, sizeof( mApd ) );
    std::memset( &mIpd, 0x00, sizeof( mIpd ) );
    /* a long value's first buffer: what the parameter block gives it */
    mBuffer.assign( DTL_LONGVARYING_INIT_STRING_SIZE, 0xEE );
    // Must come after the buffer is sized, because SetIpd takes both its size and its address. It
    // gives tests a usable VARCHAR parameter before they choose their own.
    SetIpd( SQL_VARCHAR, 100 );
}

void CToSqlFixture::SetIpd( SQLSMALLINT aSqlType,
                            stlInt64    aLength,
                            stlInt16    aPrecision,
                            stlInt16    aScale,
                            stlInt32    aLeadingPrecision )
{
    mIpd.mConciseType = aSqlType;
    mIpd.mLength = aLength;
    mIpd.mPrecision = aPrecision;
    mIpd.mScale = aScale;
    mIpd.mDatetimeIntervalPrecision = aLeadingPrecision;
    mIpd.mCharLengthUnits = SQL_CLU_CHARACTERS;
    mIpd.mOctetLength = (stlInt64)mBuffer.size();
    // mOut borrows the storage of mBuffer, so resizing the vector means calling SetIpd again.
    // aLength goes into the IPD alone and does not shrink the space offered to the conversion.
    dtlInitDataValue( ServerType( aSqlType ), (stlInt32)mBuffer.size(), &mOut );
    mOut.mValue = mBuffer.data();
    mOut.mLength = -7;
}

Call CToSqlFixture::Run( zlvCToSqlFunc aFunc, void * aValue, SQLLEN * aIndicator )
{
    stlErrorStack sStack;
    Call          sCall;
    stlBool       sWithInfo = STL_FALSE;

    STL_INIT_ERROR_STACK( &sStack );
    // Reset for each call, so that a length left by an earlier Run cannot pass for a result of
    // this one.
    mOut.mLength = -7;
    sCall.mStatus = aFunc( (zlsStmt *)mStmt, aValue, aIndicator, &mApd, &mIpd, &mOut, &sWithInfo, &sStack );
    // This reflects the warning flag alone; a failed conversion shows in mStatus, which a test has
    // to check separately.
    sCall.mReturn = ( sWithInfo == STL_TRUE ) ? SQL_SUCCESS_WITH_INFO : SQL_SUCCESS;
    sCall.mIndicator = 0;
    sCall.mOffset = 0;
    TakeTopError( &sStack, &sCall );
    return sCall;
}

std::string CToSqlFixture::Text()
{
    stlErrorStack sStack;
    stlChar       sText[512];
    stlInt64      sLength = 0;
    zlcDbc      * sDbc = ( (zlsStmt *)mStmt )->mDbc;

    STL_INIT_ERROR_STACK( &sStack );
    if( dtlToStringDataValue( &mOut, DTL_NOT_APPLICABLE, DTL_NOT_APPLICABLE, sizeof( sText ), sText, &sLength,
                              &sDbc->mDbFuncVector, mStmt, &sStack ) != STL_SUCCESS )
    {
        return "";
    }
    return std::string( sText, sLength );
}

std::string CToSqlFixture::Bytes() const
{
    // A negative length, such as the -7 set before the call, counts as 0 and gives an empty string
    // instead of a huge size.
    return std::string( (const char *)mBuffer.data(), (size_t)STL_MAX( mOut.mLength, 0 ) );
}

} // namespace zlvtest
