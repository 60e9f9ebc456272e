/*
 * dtlDataTypeTest.cpp: the type catalogue, buffer sizes, the description
 * check with its messages, value checks, dispatch fillers and byte order.
 */
#include <cstring>
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// Fills the precision or scale of a case that has none to give. The description check accepts it
// as a scale, as the NUMBER row with precision 1 in VALIDATE_CASES shows.
#define NA DTL_NOT_APPLICABLE

// One call of dtlGetDataValueBufferSize() and its outcome. The sign of mSize picks the branch:
// zero or more expects success and that size, -1 expects a failure with mErrorCode and the exact
// mMessage.
struct SizeCase
{
    dtlDataType         mType;
    const char        * mName;
    // Counts binary digits for FLOAT, decimal digits for NUMBER, and characters or octets for the
    // string types, depending on mUnit.
    stlInt64            mPrecision;
    dtlStringLengthUnit mUnit;
    // Goes into the session, not the call. It matters when the length is in characters: CHAR(10)
    // needs 40 bytes in UTF8, 20 in UHC and 10 in SQL_ASCII, while 10 octets stay 10 bytes.
    dtlCharacterSetID   mCharacterSet;
    stlInt64            mSize;          /* -1: fails */
    stlInt32            mErrorCode;
    const char        * mMessage;
};

// Each type id needs at least one row here, or the closing loop of the test fails. NUMBER(38)
// takes 21 bytes, one more than the 20 in dtlNumericDigitSize[38], and FLOAT(126) takes the same.
// The two long types give 8192 both for a length of 5 and for 104857600. DECIMAL, CLOB and BLOB
// have no size, so their rows expect the error that names the filler function.
const SizeCase SIZE_CASES[] =
{
    { DTL_TYPE_BOOLEAN, "BOOLEAN", NA, 0, DTL_UTF8, 1, 0, "" },
    { DTL_TYPE_NATIVE_SMALLINT, "NATIVE_SMALLINT", NA, 0, DTL_UTF8, 2, 0, "" },
    { DTL_TYPE_NATIVE_INTEGER, "NATIVE_INTEGER", NA, 0, DTL_UTF8, 4, 0, "" },
    { DTL_TYPE_NATIVE_BIGINT, "NATIVE_BIGINT", NA, 0, DTL_UTF8, 8, 0, "" },
    { DTL_TYPE_NATIVE_REAL, "NATIVE_REAL", NA, 0, DTL_UTF8, 4, 0, "" },
    { DTL_TYPE_NATIVE_DOUBLE, "NATIVE_DOUBLE", NA, 0, DTL_UTF8, 8, 0, "" },
    { DTL_TYPE_FLOAT, "FLOAT", 126, 0, DTL_UTF8, 21, 0, "" },
    { DTL_TYPE_FLOAT, "FLOAT", 53, 0, DTL_UTF8, 10, 0, "" },
    { DTL_TYPE_FLOAT, "FLOAT", 24, 0, DTL_UTF8, 6, 0, "" },
    { DTL_TYPE_FLOAT, "FLOAT", 1, 0, DTL_UTF8, 2, 0, "" },
    { DTL_TYPE_FLOAT, "FLOAT", 127, 0, DTL_UTF8, -1, 12179,
      "precision specifier is out of range( type : FLOAT, precision : 127, range : 1 to 126 )" },
    { DTL_TYPE_NUMBER, "NUMBER", 38, 0, DTL_UTF8, 21, 0, "" },
    { DTL_TYPE_NUMBER, "NUMBER", 1, 0, DTL_UTF8, 2, 0, "" },
    { DTL_TYPE_DECIMAL, "DECIMAL", NA, 0, DTL_UTF8, -1, 12001,
      "not implemented feature, in a function dtdNotApplicableGetLength()" },
    { DTL_TYPE_CHAR, "CHARACTER", 10, DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_UTF8, 40, 0, "" },
    { DTL_TYPE_CHAR, "CHARACTER", 10, DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_SQL_ASCII, 10, 0, "" },
    { DTL_TYPE_CHAR, "CHARACTER", 10, DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_UHC, 20, 0, "" },
    { DTL_TYPE_CHAR, "CHARACTER", 10, DTL_STRING_LENGTH_UNIT_OCTETS, DTL_UTF8, 10, 0, "" },
    { DTL_TYPE_VARCHAR, "CHARACTER VARYING", 10, DTL_STRING_LENGTH_UNIT_CHARACTERS, DTL_GB18030, 40, 0, "" },
    { DTL_TYPE_VARCHAR, "CHARACTER VARYING", 10, DTL_STRING_LENGTH_UNIT_NA, DTL_UTF8, -1, 12183,
      "character length unit specifier is out of range( type : CHARACTER VARYING, character length unit : 0, range : 1 to 2 )" },
    { DTL_TYPE_VARCHAR, "CHARACTER VARYING", 10, DTL_STRING_LENGTH_UNIT_CHARACTERS, 7, -1, 12129,
      "invalid character set identifier" },
    { DTL_TYPE_LONGVARCHAR, "CHARACTER LONG VARYING", 5, DTL_STRING_LENGTH_UNIT_OCTETS, DTL_UTF8, 8192, 0, "" },
    { DTL_TYPE_CLOB, "CHARACTER LARGE OBJECT", NA, 0, DTL_UTF8, -1, 12001,
      "not implemented feature, in a function dtdNotApplicableGetLength()" },
    { DTL_TYPE_BINARY, "BINARY", 5, 0, DTL_UTF8, 5, 0, "" },
    { DTL_TYPE_VARBINARY, "BINARY VARYING", 7, 0, DTL_UTF8, 7, 0, "" },
    { DTL_TYPE_LONGVARBINARY, "BINARY LONG VARYING", 104857600, 0, DTL_UTF8, 8192, 0, "" },
    { DTL_TYPE_BLOB, "BINARY LARGE OBJECT", NA, 0, DTL_UTF8, -1, 12001,
      "not implemented feature, in a function dtdNotApplicableGetLength()" },
    { DTL_TYPE_DATE, "DATE", NA, 0, DTL_UTF8, 8, 0, "" },
    { DTL_TYPE_TIME, "TIME WITHOUT TIME ZONE", 6, 0, DTL_UTF8, 8, 0, "" },
    { DTL_TYPE_TIMESTAMP, "TIMESTAMP WITHOUT TIME ZONE", 6, 0, DTL_UTF8, 8, 0, "" },
    { DTL_TYPE_TIME_WITH_TIME_ZONE, "TIME WITH TIME ZONE", 6, 0, DTL_UTF8, 12, 0, "" },
    { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, "TIMESTAMP WITH TIME ZONE", 6, 0, DTL_UTF8, 12, 0, "" },
    { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, "INTERVAL", 2, 0, DTL_UTF8, 8, 0, "" },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, "INTERVAL", 2, 0, DTL_UTF8, 16, 0, "" },
    { DTL_TYPE_ROWID, "ROWID", NA, 0, DTL_UTF8, 16, 0, "" },
};

// Runs all rows inside one test so that sSeen can gather the types they cover. A failed ASSERT
// ends the test at that row, and neither the later rows nor the coverage loop run.
TEST( DataTypeCatalogueTest, EveryTypeHasItsNameAndBufferSizeOrTheFillersError )
{
    dtlFuncVector sVector = MakeVector();
    // One flag per type id, all false at the start; a row sets its flag and the last loop looks
    // for gaps.
    bool          sSeen[DTL_TYPE_MAX] = {};

    for( const SizeCase & sCase : SIZE_CASES )
    {
        // A new session and error stack per row keep the character set and the errors of one row
        // out of the next, which the check for a depth of 0 depends on.
        Session  sSession;
        Errors   sErrors;
        // A value no row expects as a size, so a failing call that writes to its output is
        // noticed.
        stlInt64 sSize = -7;

        // The precision is part of the trace because several rows share a name: FLOAT has five
        // rows, and both interval types are called INTERVAL.
        SCOPED_TRACE( std::string( sCase.mName ) + " precision " + std::to_string( sCase.mPrecision ) );
        // The type id is used as an index here and into dtlDataTypeName, so a row must hold an id
        // below DTL_TYPE_MAX. Ids outside the range are tested through functions that check them.
        sSeen[sCase.mType] = true;
        sSession.mCharacterSet = sCase.mCharacterSet;
        EXPECT_STREQ( dtlDataTypeName[sCase.mType], sCase.mName );

        stlStatus sStatus = dtlGetDataValueBufferSize( sCase.mType, sCase.mPrecision, sCase.mUnit, &sSize,
                                                       &sVector, &sSession, &sErrors );
        if( sCase.mSize >= 0 )
        {
            // Stops on failure because the size would still be the -7 set above and comparing it
            // would say nothing.
            ASSERT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sSize, sCase.mSize );
            EXPECT_EQ( sErrors.Depth(), 0 );
        }
        else
        {
            ASSERT_EQ( sStatus, STL_FAILURE );
            // A failed call must leave the caller's size as it was.
            EXPECT_EQ( sSize, -7 );
            EXPECT_EQ( sErrors.Code(), sCase.mErrorCode );
            EXPECT_EQ( sErrors.Message(), sCase.mMessage );
        }
    }

    // Catches a type that was added to the ids without a row in SIZE_CASES.
    for( stlInt32 sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        EXPECT_TRUE( sSeen[sType] ) << "type " << sType << " has no row";
    }
}

// Compares the tables that are indexed by type id with lists written out in id order, from BOOLEAN
// at 0 to ROWID at 24. Inserting or moving a type shifts all ids after it, so both lists below
// have to change together with the tables.
TEST( DataTypeCatalogueTest, CatalogueRowsFollowTheirTypeIds )
{
    const char * sDumpNames[DTL_TYPE_MAX] =
    {
        "BOOLEAN", "NATIVE_SMALLINT", "NATIVE_INTEGER", "NATIVE_BIGINT", "NATIVE_REAL", "NATIVE_DOUBLE",
        "FLOAT", "NUMBER", "DECIMAL", "CHAR", "VARCHAR", "LONG VARCHAR", "CLOB", "BINARY", "VARBINARY",
        "LONG VARBINARY", "BLOB", "DATE", "TIME", "TIMESTAMP", "TIME_TZ", "TIMESTAMP_TZ", "INTERVAL_YM",
        "INTERVAL_DS", "ROWID"
    };
    // The two interval types share the concise code 100, so this code does not tell them apart. A
    // list that is one entry short still compiles: the last place becomes 0 and the comparison for
    // that type fails.
    const stlInt32 sConcise[DTL_TYPE_MAX] =
    {
        16, 5, 4, -5, 7, 8, 6, 2, 3, 1, 12, -1, 40, -2, -3, -4, 30, 91, 92, 93, 94, 95, 100, 100, -101
    };

    for( stlInt32 sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        SCOPED_TRACE( sType );
        // Each row stores its own type id, so an id that equals the index proves the row stands in
        // the right place.
        EXPECT_EQ( gDataTypeDefinition[sType].mDataType, sType );
        EXPECT_EQ( gDataTypeDefinition[sType].mSqlType, sConcise[sType] );
        EXPECT_STREQ( dtlDataTypeNameForDumpFunc[sType], sDumpNames[sType] );
        // Both intervals are plain INTERVAL in dtlDataTypeName, while the catalogue spells out
        // their fields, so the names are compared for the other types only.
        if( ( sType != DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) && ( sType != DTL_TYPE_INTERVAL_DAY_TO_SECOND ) )
        {
            /* the catalogue's full name is the message name, intervals aside */
            EXPECT_STREQ( gDataTypeDefinition[sType].mTypeName, dtlDataTypeName[sType] );
        }
    }
    EXPECT_STREQ( gDataTypeDefinition[DTL_TYPE_INTERVAL_DAY_TO_SECOND].mTypeName, "INTERVAL DAY TO SECOND" );
    // The same lower bound that the scale message in VALIDATE_CASES prints as "range : -84 to
    // 127".
    EXPECT_EQ( gDataTypeDefinition[DTL_TYPE_NUMBER].mMinScale, -84 );
    EXPECT_EQ( gDataTypeDefinition[DTL_TYPE_NUMBER].mNumPrecRadix, 10 );
    EXPECT_EQ( gDataTypeDefinition[DTL_TYPE_CLOB].mSqlVerboseType, 2005 );
    EXPECT_EQ( gDataTypeDefinition[DTL_TYPE_VARCHAR].mDefLength, NA );
    EXPECT_EQ( gDataTypeDefinition[DTL_TYPE_ROWID].mSqlVerboseType, -8 );
    EXPECT_EQ( dtlBinaryToDecimalPrecision[0], 0 );
    // The index is a number of binary digits and the entry the decimal digits they need: four bits
    // reach 15, which takes two digits.
    EXPECT_EQ( dtlBinaryToDecimalPrecision[4], 2 );
    // 38 decimal digits take 20 bytes; the buffer size of NUMBER(38) in SIZE_CASES is one byte
    // more.
    EXPECT_EQ( dtlNumericDigitSize[38], 20 );
    EXPECT_STREQ( gDtlLengthUnitString[DTL_STRING_LENGTH_UNIT_OCTETS], "OCTETS" );
    EXPECT_STREQ( gDtlIntervalIndicatorString[DTL_INTERVAL_INDICATOR_MINUTE_TO_SECOND], "MINUTE TO SECOND" );
    EXPECT_STREQ( gDtlIntervalIndicatorStringForDump[DTL_INTERVAL_INDICATOR_DAY_TO_HOUR], "DH" );
}

/*
 * Descriptions: the accepted and rejected cases, with exact messages.
 */
struct ValidateCase
{
    dtlDataType          mType;
    // The length for string types and the leading precision for intervals; the message wording
    // changes with it.
    stlInt64             mPrecision;
    // For INTERVAL DAY TO SECOND this carries the fractional second precision. A 7 there gives
    // error 12182 about fractional seconds and not 12181 about the scale.
    stlInt64             mScale;
    // The defaults of this and the next two fields let a row name just what its type uses; a row
    // without mErrorCode is an accepted one.
    dtlStringLengthUnit  mUnit = 0;
    dtlIntervalIndicator mIndicator = 0;
    stlInt32             mErrorCode = 0;    /* 0: accepted */
    // Compared for rejected rows only; accepted rows carry an empty text.
    const char         * mMessage;
};

// The accepted rows come first. BOOLEAN passes with absurd values in all four arguments, which
// shows that arguments a type does not use are ignored. Each rejected row breaks a single rule, so
// its message can be told without knowing the order of the checks. The range in the message is
// part of the expected text, so changing a limit in the domain table means changing rows here too.
const ValidateCase VALIDATE_CASES[] =
{
    { .mType = DTL_TYPE_NUMBER, .mPrecision = 38, .mScale = -84, .mMessage = "" },
    { .mType = DTL_TYPE_NUMBER, .mPrecision = 1, .mScale = NA, .mMessage = "" },
    { .mType = DTL_TYPE_CHAR, .mPrecision = 2000, .mScale = NA, .mUnit = DTL_STRING_LENGTH_UNIT_OCTETS,
      .mMessage = "" },
    { .mType = DTL_TYPE_BOOLEAN, .mPrecision = 12345, .mScale = 99, .mUnit = 9, .mIndicator = 99, .mMessage = "" },
    { .mType = DTL_TYPE_LONGVARCHAR, .mPrecision = 1, .mScale = 1, .mMessage = "" },
    { .mType = DTL_TYPE_INTERVAL_DAY_TO_SECOND, .mPrecision = 6, .mScale = NA, .mIndicator = 13, .mMessage = "" },
    { .mType = DTL_TYPE_NUMBER, .mPrecision = 39, .mScale = NA, .mErrorCode = 12179,
      .mMessage = "precision specifier is out of range( type : NUMBER, precision : 39, range : 1 to 38 )" },
    { .mType = DTL_TYPE_NUMBER, .mPrecision = 10, .mScale = 128, .mErrorCode = 12181,
      .mMessage = "scale specifier is out of range( type : NUMBER, scale : 128, range : -84 to 127 )" },
    { .mType = DTL_TYPE_TIME, .mPrecision = 7, .mScale = NA, .mErrorCode = 12179,
      .mMessage = "precision specifier is out of range( type : TIME WITHOUT TIME ZONE, precision : 7, range : 0 to 6 )" },
    { .mType = DTL_TYPE_FLOAT, .mPrecision = 0, .mScale = NA, .mErrorCode = 12179,
      .mMessage = "precision specifier is out of range( type : FLOAT, precision : 0, range : 1 to 126 )" },
    { .mType = DTL_TYPE_VARBINARY, .mPrecision = 4001, .mScale = NA, .mErrorCode = 12179,
      .mMessage = "precision specifier is out of range( type : BINARY VARYING, precision : 4001, range : 1 to 4000 )" },
    { .mType = DTL_TYPE_VARCHAR, .mPrecision = 4000, .mScale = NA, .mUnit = 3, .mErrorCode = 12183,
      .mMessage = "character length unit specifier is out of range( type : CHARACTER VARYING, character length unit : 3, range : 1 to 2 )" },
    { .mType = DTL_TYPE_INTERVAL_DAY_TO_SECOND, .mPrecision = 1, .mScale = 0, .mIndicator = 10, .mErrorCode = 12180,
      .mMessage = "leading precision specifier is out of range( type : INTERVAL, precision : 1, range : 2 to 6 )" },
    { .mType = DTL_TYPE_INTERVAL_DAY_TO_SECOND, .mPrecision = 2, .mScale = 7, .mIndicator = 10, .mErrorCode = 12182,
      .mMessage = "fractional second precision specifier is out of range( type : INTERVAL, precision : 7, range : 0 to 6 )" },
    { .mType = DTL_TYPE_INTERVAL_YEAR_TO_MONTH, .mPrecision = 2, .mScale = NA, .mIndicator = 14, .mErrorCode = 12184,
      .mMessage = "interval indicator specifier is out of range( type : INTERVAL, indicator : 14, range : 1 to 13 )" },
    { .mType = DTL_TYPE_INTERVAL_YEAR_TO_MONTH, .mPrecision = 2, .mScale = NA, .mIndicator = 0, .mErrorCode = 12184,
      .mMessage = "interval indicator specifier is out of range( type : INTERVAL, indicator : 0, range : 1 to 13 )" },
    { .mType = DTL_TYPE_DECIMAL, .mPrecision = 10, .mScale = 2, .mErrorCode = 12177,
      .mMessage = "not supported data type ( DECIMAL )" },
    { .mType = DTL_TYPE_BLOB, .mPrecision = NA, .mScale = NA, .mErrorCode = 12177,
      .mMessage = "not supported data type ( BINARY LARGE OBJECT )" },
    { .mType = 25, .mPrecision = NA, .mScale = NA, .mErrorCode = 12178,
      .mMessage = "data type specifier is out of range ( type : 25, range : 0 to 24 )" },
};

// The check needs neither a session nor a function vector, just the description. Its result is the
// status plus one entry on the error stack.
TEST( DataTypeValidateTest, DescriptionsOutsideTheDomainGiveTheFirstApplicableMessage )
{
    for( const ValidateCase & sCase : VALIDATE_CASES )
    {
        Errors sErrors;

        // Names the row by type id and precision, since an id such as 25 has no name to print.
        SCOPED_TRACE( std::to_string( sCase.mType ) + "/" + std::to_string( sCase.mPrecision ) );
        stlStatus sStatus = dtlVaildateDataTypeInfo( sCase.mType, sCase.mPrecision, sCase.mScale, sCase.mUnit,
                                                     sCase.mIndicator, &sErrors );
        if( sCase.mErrorCode == 0 )
        {
            EXPECT_EQ( sStatus, STL_SUCCESS ) << sErrors.Message();
            EXPECT_EQ( sErrors.Depth(), 0 );
        }
        else
        {
            EXPECT_EQ( sStatus, STL_FAILURE );
            EXPECT_EQ( sErrors.Code(), sCase.mErrorCode );
            EXPECT_EQ( sErrors.Message(), sCase.mMessage );
            // Exactly one entry: a rejected description is reported once and leaves no further
            // errors stacked behind it.
            EXPECT_EQ( sErrors.Depth(), 1 );
        }
    }
}

/* Every ranged domain: its bounds pass, one step beyond fails with the precision or scale code. */
TEST( DataTypeValidateTest, DomainBoundsAreInclusive )
{
    // Takes the limits from gDataTypeInfoDomain itself, so it follows a changed limit without an
    // edit. The limits as numbers are pinned by the messages in VALIDATE_CASES.
    for( stlInt32 sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        const dtlDataTypeInfoDomain & sDomain = gDataTypeInfoDomain[sType];
        // Types with a length unit get the highest one, which is valid because the bounds are
        // inclusive. For the others, anything not above zero becomes 0.
        dtlStringLengthUnit  sUnit = ( sDomain.mMaxInfo.mStringLengthUnit > 0 ) ? sDomain.mMaxInfo.mStringLengthUnit : 0;
        dtlIntervalIndicator sIndicator = sDomain.mMaxInfo.mIntervalIndicator;
        // An open scale passes the check, so the precision alone decides the outcome.
        stlInt64             sScale = NA;

        // A type without a first argument has no bounds to step over. The two long types are left
        // out by name; any other type with a precision takes part on its own.
        if( ( sDomain.mMinInfo.mArgNum1 == NA ) || ( sType == DTL_TYPE_LONGVARCHAR ) ||
            ( sType == DTL_TYPE_LONGVARBINARY ) )
        {
            continue;
        }
        SCOPED_TRACE( dtlDataTypeName[sType] );
        // Both ends of the range, such as 1 and 38 for NUMBER or 0 and 6 for TIME.
        for( stlInt64 sPrecision : { sDomain.mMinInfo.mArgNum1, sDomain.mMaxInfo.mArgNum1 } )
        {
            Errors sErrors;
            EXPECT_EQ( dtlVaildateDataTypeInfo( sType, sPrecision, sScale, sUnit, sIndicator, &sErrors ),
                       STL_SUCCESS ) << sErrors.Message();
        }
        // One below and one above, such as 0 and 39 for NUMBER or -1 and 7 for TIME.
        for( stlInt64 sPrecision : { sDomain.mMinInfo.mArgNum1 - 1, sDomain.mMaxInfo.mArgNum1 + 1 } )
        {
            Errors sErrors;
            EXPECT_EQ( dtlVaildateDataTypeInfo( sType, sPrecision, sScale, sUnit, sIndicator, &sErrors ),
                       STL_FAILURE );
            // The intervals have ids 22 and 23, above the other types that take a precision in
            // these tests, so one comparison picks the code for a leading precision. It depends on
            // the order of the ids.
            EXPECT_EQ( sErrors.Code(), ( sType >= DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) ? 12180 : 12179 );
        }
    }
}

TEST( DataTypeValueTest, ValueChecksFollowTheTypeRules )
{
    // The last microsecond of a day: 24 * 3600 * 1000000 - 1.
    stlInt64     sTime = STL_INT64_C( 86399999999 );
    // The members are type, buffer size, length and address. The value points at sTime, so
    // changing sTime below changes the value without building it again.
    dtlDataValue sValue = { DTL_TYPE_TIME, 8, 8, &sTime };
    // A type without values is valid as long as it is empty: length 0 passes even with no address,
    // and the length of 3 set below does not.
    dtlDataValue sDecimal = { DTL_TYPE_DECIMAL, 0, 0, NULL };
    dtlDataValue sUnknown = { 25, 0, 0, NULL };
    stlBool      sFlag = STL_FALSE;
    Errors       sErrors;

    EXPECT_TRUE( dtlIsValidDataValue( &sValue ) );
    // Now 86400000000, a full day, which is the first time of day outside the range.
    sTime++;
    EXPECT_FALSE( dtlIsValidDataValue( &sValue ) );
    EXPECT_TRUE( dtlIsValidDataValue( &sDecimal ) );
    sDecimal.mLength = 3;
    EXPECT_FALSE( dtlIsValidDataValue( &sDecimal ) );
    EXPECT_FALSE( dtlIsValidDataValue( &sUnknown ) );
    // A null pointer gives false, so callers need no check of their own.
    EXPECT_FALSE( dtlIsValidDataValue( NULL ) );

    for( stlInt32 sType = 0; sType < DTL_TYPE_MAX; sType++ )
    {
        EXPECT_EQ( dtlIsStaticType( sType, &sFlag, &sErrors ), STL_SUCCESS );
        // Static are the ids 0 to 5, BOOLEAN to NATIVE_DOUBLE, and ROWID. DATE and the other
        // datetime types are not, although their images have a fixed width. The comparison depends
        // on the order of the ids.
        EXPECT_EQ( sFlag == STL_TRUE, ( sType <= DTL_TYPE_NATIVE_DOUBLE ) || ( sType == DTL_TYPE_ROWID ) ) << sType;
    }

    // The answer comes back in the flag and the status is success either way, so a caller has to
    // read the flag.
    for( stlInt64 sInteger : { 0LL, 1LL } )
    {
        EXPECT_EQ( dtlValidateBoolean( sInteger, &sFlag, &sErrors ), STL_SUCCESS );
        EXPECT_TRUE( sFlag );
    }
    // The neighbours of 0 and 1 are turned down through the flag, with no error raised.
    for( stlInt64 sInteger : { -1LL, 2LL } )
    {
        EXPECT_EQ( dtlValidateBoolean( sInteger, &sFlag, &sErrors ), STL_SUCCESS );
        EXPECT_FALSE( sFlag );
    }
}

TEST( DataTypeValueTest, DisplaySizesPerType )
{
    struct Case { dtlDataType mType; stlInt64 mPrecision; stlInt64 mScale; dtlIntervalIndicator mIndicator; stlInt32 mSize; };
    // The integer sizes are those of the longest negative number: "-32768" has 6 characters and
    // "-2147483648" has 11. Binary data shows two characters per byte, so 30 bytes give 60. An
    // open interval precision counts as 6: YEAR TO MONTH gives 10, against 7 for precision 3. DAY
    // TO SECOND with 2 and 0 gives 12, that is a sign, 2 digits, a separator and 8 for the time; 6
    // and 6 add 4 digits and 7 for the fraction, giving 23.
    const Case sCases[] =
    {
        { DTL_TYPE_BOOLEAN, NA, NA, 0, 6 }, { DTL_TYPE_NATIVE_SMALLINT, NA, NA, 0, 6 },
        { DTL_TYPE_NATIVE_INTEGER, NA, NA, 0, 11 }, { DTL_TYPE_NATIVE_BIGINT, NA, NA, 0, 20 },
        { DTL_TYPE_NATIVE_REAL, NA, NA, 0, 12 }, { DTL_TYPE_NATIVE_DOUBLE, NA, NA, 0, 22 },
        { DTL_TYPE_FLOAT, 126, NA, 0, 45 }, { DTL_TYPE_NUMBER, 10, 2, 0, 17 },
        { DTL_TYPE_DECIMAL, 10, 2, 0, 0 }, { DTL_TYPE_CHAR, 30, NA, 0, 30 }, { DTL_TYPE_VARBINARY, 30, NA, 0, 60 },
        { DTL_TYPE_LONGVARCHAR, NA, NA, 0, 2147483647 }, { DTL_TYPE_CLOB, NA, NA, 0, 0 },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, NA, NA, 7, 10 }, { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, 3, NA, 7, 7 },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, NA, NA, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 23 },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, 0, DTL_INTERVAL_INDICATOR_DAY_TO_SECOND, 12 },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 2, 3, DTL_INTERVAL_INDICATOR_SECOND, 16 },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, 4, NA, DTL_INTERVAL_INDICATOR_HOUR, 14 },
        { DTL_TYPE_ROWID, NA, NA, 0, 23 }, { 25, NA, NA, 0, 0 },
    };

    for( const Case & sCase : sCases )
    {
        // The size is the return value, so a type without values or an unknown id such as 25 shows
        // as 0 and not as a failed status.
        EXPECT_EQ( dtlGetDisplaySize( sCase.mType, sCase.mPrecision, sCase.mScale, sCase.mIndicator, NULL, NULL ),
                   sCase.mSize ) << sCase.mType;
    }
}

TEST( DataTypeValueTest, BumpAllocatorRoundsToEightAndChangesNothingWhenFull )
{
    // Room for three steps of 8 bytes. The alignment makes the start a multiple of 8, so the
    // expected addresses are the same whether the address or the size is rounded.
    alignas( 8 ) stlChar sBuffer[24];
    dtlAllocator sAllocator = { sBuffer, sBuffer, sizeof( sBuffer ) };
    void       * sAddr = NULL;

    // One byte is asked for and the current address moves by 8.
    ASSERT_EQ( dtlAllocMem( &sAllocator, 1, &sAddr ), STL_SUCCESS );
    EXPECT_EQ( sAddr, (void *)sBuffer );
    EXPECT_EQ( sAllocator.mCurrAddr, (void *)( sBuffer + 8 ) );
    // 16 bytes fill the buffer to its last byte, which must still succeed.
    ASSERT_EQ( dtlAllocMem( &sAllocator, 16, &sAddr ), STL_SUCCESS );
    EXPECT_EQ( sAddr, (void *)( sBuffer + 8 ) );
    EXPECT_EQ( sAllocator.mCurrAddr, (void *)( sBuffer + 24 ) );
    // Cleared so that an address written by the failing call would show.
    sAddr = NULL;
    EXPECT_EQ( dtlAllocMem( &sAllocator, 1, &sAddr ), STL_FAILURE );
    EXPECT_EQ( sAddr, nullptr );
    // A refused request must not move the current address, or the allocator would stand beyond its
    // buffer.
    EXPECT_EQ( sAllocator.mCurrAddr, (void *)( sBuffer + 24 ) );
}

/* Fields of each fixed-width image, in image order. */
struct ByteOrderCase
{
    dtlDataType           mType;
    // Widths in bytes from the start of the image. They may add up to 16 at most, the size of the
    // test's buffers.
    std::vector<stlInt32> mFields;    /* empty: the image has no byte order */
};

// DECIMAL, CLOB and BLOB are left out because a reversal fails for them; the next test covers
// that. The widths add up to the sizes in SIZE_CASES: 8 + 4 = 12 for the types with a time zone
// and 8 + 4 + 4 = 16 for DAY TO SECOND. ROWID has 16 bytes but none of them are swapped.
const ByteOrderCase BYTE_ORDER_CASES[] =
{
    { DTL_TYPE_BOOLEAN, {} }, { DTL_TYPE_NATIVE_SMALLINT, { 2 } }, { DTL_TYPE_NATIVE_INTEGER, { 4 } },
    { DTL_TYPE_NATIVE_BIGINT, { 8 } }, { DTL_TYPE_NATIVE_REAL, { 4 } }, { DTL_TYPE_NATIVE_DOUBLE, { 8 } },
    { DTL_TYPE_FLOAT, {} }, { DTL_TYPE_NUMBER, {} }, { DTL_TYPE_CHAR, {} }, { DTL_TYPE_VARCHAR, {} },
    { DTL_TYPE_LONGVARCHAR, {} }, { DTL_TYPE_BINARY, {} }, { DTL_TYPE_VARBINARY, {} },
    { DTL_TYPE_LONGVARBINARY, {} }, { DTL_TYPE_DATE, { 8 } }, { DTL_TYPE_TIME, { 8 } },
    { DTL_TYPE_TIMESTAMP, { 8 } }, { DTL_TYPE_TIME_WITH_TIME_ZONE, { 8, 4 } },
    { DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, { 8, 4 } }, { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, { 4, 4 } },
    { DTL_TYPE_INTERVAL_DAY_TO_SECOND, { 8, 4, 4 } }, { DTL_TYPE_ROWID, {} },
};

// Builds the expected image by reversing each field inside its own bounds, then calls the function
// three times on the same image: with the same byte order, with the other one, and with the other
// one again.
TEST( DataTypeByteOrderTest, EachFieldIsReversedOnItsOwnAndTwiceRestores )
{
    for( const ByteOrderCase & sCase : BYTE_ORDER_CASES )
    {
        stlUInt8 sImage[16];
        stlUInt8 sOriginal[16];
        stlUInt8 sExpected[16];
        stlInt32 sOffset = 0;
        Errors   sErrors;

        SCOPED_TRACE( dtlDataTypeName[sCase.mType] );
        for( stlInt32 i = 0; i < 16; i++ )
        {
            // 16 different bytes, so that a byte that lands in the wrong place cannot go
            // unnoticed.
            sImage[i] = (stlUInt8)( 0x10 + i );
        }
        memcpy( sOriginal, sImage, 16 );
        // Starting from the original makes the bytes behind the last field part of the check: they
        // have to stay as they are.
        memcpy( sExpected, sImage, 16 );
        for( stlInt32 sWidth : sCase.mFields )
        {
            for( stlInt32 i = 0; i < sWidth; i++ )
            {
                // For TIME WITH TIME ZONE, byte 0 gets byte 7 in the first field, and in the
                // second field, at offset 8, byte 8 gets byte 11. Reversing all 12 bytes at once
                // would be wrong.
                sExpected[sOffset + i] = sOriginal[sOffset + sWidth - 1 - i];
            }
            sOffset += sWidth;
        }

        // STL_TRUE says that both sides have the same byte order. This call comes first, while the
        // image still equals the original.
        ASSERT_EQ( dtlReverseByteOrderValue( sCase.mType, sImage, STL_TRUE, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( memcmp( sImage, sOriginal, 16 ), 0 ) << "same byte order touched the image";

        // The call is given no length, so how many bytes it swaps follows from the type alone.
        ASSERT_EQ( dtlReverseByteOrderValue( sCase.mType, sImage, STL_FALSE, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( memcmp( sImage, sExpected, 16 ), 0 );

        ASSERT_EQ( dtlReverseByteOrderValue( sCase.mType, sImage, STL_FALSE, &sErrors ), STL_SUCCESS );
        EXPECT_EQ( memcmp( sImage, sOriginal, 16 ), 0 );
        EXPECT_EQ( sErrors.Depth(), 0 );
    }
}

TEST( DataTypeByteOrderTest, TypesWithoutValuesFailOnlyWhenAReversalIsAsked )
{
    for( dtlDataType sType : { DTL_TYPE_DECIMAL, DTL_TYPE_CLOB, DTL_TYPE_BLOB } )
    {
        stlUInt8 sImage[4] = { 1, 2, 3, 4 };
        Errors   sErrors;

        // With the same byte order there is nothing to do, so the filler's error does not arise
        // even for types without values.
        EXPECT_EQ( dtlReverseByteOrderValue( sType, sImage, STL_TRUE, &sErrors ), STL_SUCCESS );
        // The other byte order reaches the filler, whose name the message carries.
        EXPECT_EQ( dtlReverseByteOrderValue( sType, sImage, STL_FALSE, &sErrors ), STL_FAILURE );
        EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtdNotApplicableReverseByteOrder()" );
        EXPECT_EQ( sImage[0], 1 );
    }
}

// Calls four operations that a type lacks and checks that each fails with the name of its own
// filler, while the value and its buffer stay as they were.
TEST( DataTypeDispatchTest, MissingOperationsNameTheirFillerAndLeaveTheValue )
{
    stlChar      sBuffer[32] = "untouched";
    // A length of 9 over a known text: either one would show a write by a filler.
    dtlDataValue sValue = { DTL_TYPE_DECIMAL, 32, 9, sBuffer };
    dtlFuncVector sVector = MakeVector();
    Session      sSession;
    stlBool      sWithInfo = STL_TRUE;
    stlInt64     sLength = -1;
    Errors       sErrors;

    // The type argument selects the operation. The vector and the session are passed twice, and
    // both pairs are the same here.
    EXPECT_EQ( dtlSetValueFromString( DTL_TYPE_DECIMAL, "1", 1, 5, 0, 0, 0, 32, &sValue, &sWithInfo,
                                      &sVector, &sSession, &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12001 );
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtdNotApplicableSetValueFromString()" );
    // The internal code 12001 is mapped to SQLSTATE HYC00.
    EXPECT_EQ( stlToExternalErrorCode( 12001 ), STL_MAKE_SQLSTATE( 'H', 'Y', 'C', '0', '0' ) );

    EXPECT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, 5, 0, 32, sBuffer, &sLength, &sVector, &sSession,
                                                     &sErrors ), STL_FAILURE );
    // The stack is not cleared between these calls, so Message() has to give the latest entry.
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtdNotApplicableToString()" );

    // Types with values have gaps as well: BOOLEAN cannot be set from a real number.
    EXPECT_EQ( dtlSetValueFromReal( DTL_TYPE_BOOLEAN, 1.0, NA, NA, 0, 0, 1, &sValue, &sWithInfo,
                                    &sVector, &sSession, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtdNotApplicableSetValueFromReal()" );

    EXPECT_EQ( dtlGetDataValueBufferSizeFromInteger( DTL_TYPE_ROWID, NA, NA, 1, &sLength, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "not implemented feature, in a function dtdNotApplicableGetLengthFromInteger()" );

    // Checked once at the end, for all the calls above together.
    EXPECT_STREQ( sBuffer, "untouched" );
    EXPECT_EQ( sValue.mLength, 9 );
}

/* Type ids and lengths of values that may come from a server are checked before use. */
TEST( DataTypeDispatchTest, OutsideTypeIdsAndImageLengthsAreRefused )
{
    stlUInt8     sImage[16] = { 1, 2, 3, 4 };
    // Type id 200 with an otherwise usable buffer, so the id alone is the reason for the refusal.
    dtlDataValue sValue = { 200, 16, 4, sImage };
    stlChar      sBuffer[64];
    stlInt64     sLength;
    Errors       sErrors;

    EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 64, sBuffer, &sLength, NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Message(), "data type specifier is out of range ( type : 200, range : 0 to 24 )" );
    // 25 is the first id beyond the range; the image must not be touched on this path.
    EXPECT_EQ( dtlReverseByteOrderValue( 25, sImage, STL_FALSE, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12178 );
    EXPECT_EQ( sImage[0], 1 );

    /* fixed-width images of another length */
    const dtlDataType sFixed[] = { DTL_TYPE_BOOLEAN, DTL_TYPE_NATIVE_SMALLINT, DTL_TYPE_NATIVE_INTEGER,
                                   DTL_TYPE_NATIVE_BIGINT, DTL_TYPE_NATIVE_REAL, DTL_TYPE_NATIVE_DOUBLE,
                                   DTL_TYPE_ROWID };
    for( dtlDataType sType : sFixed )
    {
        // A length of 3 fits none of these types, whose images have 1, 2, 4, 8 or 16 bytes.
        sValue = { sType, 16, 3, sImage };
        // Emptied so that the code read below was raised for this type and not for an earlier one.
        sErrors.Clear();
        EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 64, sBuffer, &sLength, NULL, NULL, &sErrors ),
                   STL_FAILURE ) << sType;
        EXPECT_EQ( sErrors.Code(), 12029 ) << sType;
        // The variant that cuts to the available size has to refuse the same image, so the length
        // rule holds on both ways to text.
        EXPECT_EQ( dtlToStringForAvailableSizeDataValue( &sValue, NA, NA, 64, sBuffer, &sLength, NULL, NULL,
                                                         &sErrors ), STL_FAILURE ) << sType;
        EXPECT_EQ( sErrors.Message(), "byte length of data not equal to SQL data length" );
    }

    /* a length beyond the buffer is not read */
    for( dtlDataType sType : { DTL_TYPE_CHAR, DTL_TYPE_VARCHAR, DTL_TYPE_LONGVARCHAR, DTL_TYPE_BINARY,
                               DTL_TYPE_VARBINARY, DTL_TYPE_LONGVARBINARY } )
    {
        // The length is one more than the 16 bytes of the buffer, the smallest excess there is.
        sValue = { sType, 16, 17, sImage };
        sErrors.Clear();
        EXPECT_EQ( dtlToStringDataValue( &sValue, NA, NA, 64, sBuffer, &sLength, NULL, NULL, &sErrors ),
                   STL_FAILURE ) << sType;
        EXPECT_EQ( sErrors.Code(), 12029 ) << sType;
    }

    stlInt64 sTime = 1;
    // The time 1 is within the day, so the length of 4 where TIME needs 8 is what makes the value
    // invalid.
    sValue = { DTL_TYPE_TIME, 8, 4, &sTime };
    EXPECT_FALSE( dtlIsValidDataValue( &sValue ) );
}

TEST( DataTypeDispatchTest, IntegerSetterOfItsOwnLeavesTheWithInfoFlag )
{
    stlInt32     sImage = 0;
    dtlDataValue sValue = { DTL_TYPE_NATIVE_INTEGER, 4, 0, &sImage };
    // Starts as true, so it can be seen which setter writes the flag and which leaves it.
    stlBool      sWithInfo = STL_TRUE;
    Errors       sErrors;

    // Called directly and not through the dispatch by type, so the vector and the session can be
    // null.
    ASSERT_EQ( dtlIntegerSetValueFromInteger( -7, NA, NA, 0, 0, 4, &sValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_EQ( sImage, -7 );
    EXPECT_EQ( sValue.mLength, 4 );
    EXPECT_TRUE( sWithInfo );

    // The SMALLINT setter does write the flag, in contrast to the INTEGER one. A caller that uses
    // the INTEGER setter directly has to set the flag beforehand.
    ASSERT_EQ( dtlSmallIntSetValueFromInteger( 5, NA, NA, 0, 0, 2, &sValue, &sWithInfo, NULL, NULL, &sErrors ),
               STL_SUCCESS );
    EXPECT_FALSE( sWithInfo );

    // One more than the largest 32-bit integer, 2147483647.
    EXPECT_EQ( dtlIntegerSetValueFromInteger( STL_INT64_C( 2147483648 ), NA, NA, 0, 0, 4, &sValue, &sWithInfo,
                                              NULL, NULL, &sErrors ), STL_FAILURE );
    EXPECT_EQ( sErrors.Code(), 12023 );
    EXPECT_EQ( sErrors.Message(), "data is outside the range of the data type to which the number is being converted" );
}

TEST( DataTypeMessageTest, TableRowsCarryTheirStatesAndTexts )
{
    Errors sErrors;
    // Five characters of the state and the terminator.
    char   sState[6];

    // The casts give the numbers the 64-bit type in which precisions and limits are held; a bare
    // 39 would be passed as a narrower int.
    stlPushError( STL_ERROR_LEVEL_ABORT, 12179, NULL, &sErrors, "NUMBER", (stlInt64)39, (stlInt64)1, (stlInt64)38 );
    stlMakeSqlState( stlGetLastExternalErrorCode( &sErrors.mStack ), sState );
    EXPECT_STREQ( sState, "HY000" );
    EXPECT_EQ( sErrors.Message(), "precision specifier is out of range( type : NUMBER, precision : 39, range : 1 to 38 )" );

    struct Case { stlInt32 mCode; const char * mState; };
    // The mapping is not one to one: 12007 and 12011 both give 22003. It therefore cannot be
    // turned round to find the internal code.
    const Case sCases[] =
    {
        { 12000, "HY000" }, { 12002, "22001" }, { 12006, "22018" }, { 12007, "22003" }, { 12011, "22003" },
        { 12055, "01004" }, { 12057, "01S07" }, { 12112, "07006" }, { 12116, "22009" }, { 12121, "22021" },
        { 12122, "22012" }, { 12123, "22018" }, { 12125, "22027" }, { 12128, "22019" }, { 12140, "2200C" },
        { 12174, "22023" }, { 12186, "0A000" }, { 12046, "22007" }, { 12126, "22008" }, { 12185, "42000" },
    };
    for( const Case & sCase : sCases )
    {
        stlMakeSqlState( stlToExternalErrorCode( sCase.mCode ), sState );
        EXPECT_STREQ( sState, sCase.mState ) << sCase.mCode;
    }
    // 12186 is the last valid code and 12187 the first beyond, so adding a message at the end of
    // the table moves both lines.
    EXPECT_TRUE( stlIsValidErrorCode( 12186 ) );
    EXPECT_FALSE( stlIsValidErrorCode( 12187 ) );
}

} // namespace
