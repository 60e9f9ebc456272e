/*
 * zlvSqlToCTest.cpp: the two lookups that choose a conversion.  Every pair
 * of a wide range of type codes is tried against the matrices written
 * out below: an accepted pair must select the function named after its
 * two type words, every other pair must fail with 07006 and leave the
 * placeholder in the slot.
 *
 * The function names are read from the test program's own symbol table
 * (nm), so a cell that selects the right kind of function for the wrong
 * type is caught too.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <unistd.h>
#include <zlTestSupport.h>
#include <zlvConvert.h>

using namespace zltest;

namespace
{

/*
 * C type codes and their words.  Two codes in one row (the ODBC 2
 * aliases) select the same functions.
 */
const std::map<int, std::string> gCWords =
{
    { 1, "Char" }, { -8, "Wchar" }, { -1, "LongVarChar" }, { -2, "Binary" }, { -4, "LongVarBinary" },
    { 2, "Numeric" }, { -7, "Bit" }, { 16, "Boolean" },
    { -26, "STinyInt" }, { -6, "STinyInt" }, { -28, "UTinyInt" }, { -15, "SShort" }, { 5, "SShort" },
    { -17, "UShort" }, { -16, "SLong" }, { 4, "SLong" }, { -18, "ULong" }, { -25, "SBigInt" },
    { -27, "UBigInt" }, { 7, "Float" }, { 8, "Double" },
    { 91, "Date" }, { 92, "Time" }, { 93, "Timestamp" }, { 94, "TimeTz" }, { 95, "TimestampTz" },
    { 101, "IntervalYear" }, { 102, "IntervalMonth" }, { 103, "IntervalDay" }, { 104, "IntervalHour" },
    { 105, "IntervalMinute" }, { 106, "IntervalSecond" }, { 107, "IntervalYearToMonth" },
    { 108, "IntervalDayToHour" }, { 109, "IntervalDayToMinute" }, { 110, "IntervalDayToSecond" },
    { 111, "IntervalHourToMinute" }, { 112, "IntervalHourToSecond" }, { 113, "IntervalMinuteToSecond" },
};

/* SQL type codes the parameter side accepts, and their words. */
const std::map<int, std::string> gSqlWords =
{
    { -101, "RowId" }, { -7, "Bit" }, { -6, "TinyInt" }, { -5, "BigInt" }, { -4, "LongVarBinary" },
    { -3, "VarBinary" }, { -2, "Binary" }, { -1, "LongVarChar" }, { 1, "Char" }, { 2, "Numeric" },
    { 4, "Integer" }, { 5, "SmallInt" }, { 6, "Float" }, { 7, "Real" }, { 8, "Double" }, { 12, "VarChar" },
    { 16, "Boolean" }, { 91, "Date" }, { 92, "Time" }, { 93, "Timestamp" }, { 94, "TimeTz" },
    { 95, "TimestampTz" },
    { 101, "IntervalYear" }, { 102, "IntervalMonth" }, { 103, "IntervalDay" }, { 104, "IntervalHour" },
    { 105, "IntervalMinute" }, { 106, "IntervalSecond" }, { 107, "IntervalYearToMonth" },
    { 108, "IntervalDayToHour" }, { 109, "IntervalDayToMinute" }, { 110, "IntervalDayToSecond" },
    { 111, "IntervalHourToMinute" }, { 112, "IntervalHourToSecond" }, { 113, "IntervalMinuteToSecond" },
};

/* A group of codes by the letters of the matrices, or a single code. */
std::set<int> Group( const std::string & aName )
{
    // The first block holds C type codes and the second SQL type codes. The same number can differ
    // between them: -6 is STinyInt in gCWords but TinyInt in gSqlWords, so a C group must not be
    // used in gCRows. MF is the part of IV with more than one field, 107 to 113.
    static const std::map<std::string, std::set<int>> sGroups =
    {
        /* server to C */
        { "T", { 1, -8, -1, -2, -4 } },
        { "N", { 2 } },
        { "I", { -26, -6, -28, -15, 5, -17, -16, 4, -18, -25, -27 } },
        { "B", { -7 } },
        { "F", { 7, 8 } },
        { "L", { 16 } },
        { "D", { 91, 92, 93, 94, 95 } },
        { "YM", { 101, 102, 107 } },
        { "DS", { 103, 104, 105, 106, 108, 109, 110, 111, 112, 113 } },
        { "MF", { 107, 108, 109, 110, 111, 112, 113 } },
        { "IV", { 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113 } },
        { "ROWIDT", { 1, -8, -1 } },
        /* C to server */
        { "X", { -7, -6, -5, -1, 1, 2, 4, 5, 6, 7, 8, 12, 16 } },
        { "TX", { -1, 1, 12 } },
    };
    auto sFound = sGroups.find( aName );

    if( sFound != sGroups.end() )
    {
        return sFound->second;
    }
    // A word that is no group must start with a number. std::stoi throws on anything else, so a
    // misspelt group name stops the test instead of quietly shrinking the matrix.
    return { std::stoi( aName ) };
}

/* The union of the groups named in a blank-separated list; "a..b" is a range. */
std::set<int> Groups( const std::string & aList )
{
    // A set, so a code named twice in a list counts as one cell and does not disturb the totals
    // checked at the end of the matrix tests.
    std::set<int> sCodes;
    size_t        sPos = 0;

    while( sPos < aList.size() )
    {
        size_t      sEnd = aList.find( ' ', sPos );
        std::string sName = aList.substr( sPos, sEnd == std::string::npos ? std::string::npos : sEnd - sPos );
        size_t      sDots = sName.find( ".." );

        // Ranges are split off before Group() is asked, because std::stoi would read "91..95" as
        // 91 and lose the rest.
        if( sDots != std::string::npos )
        {
            // Both ends belong to the range: "92..95" adds 92, 93, 94 and 95.
            for( int i = std::stoi( sName.substr( 0, sDots ) ); i <= std::stoi( sName.substr( sDots + 2 ) ); i++ )
            {
                sCodes.insert( i );
            }
        }
        else if( !sName.empty() )
        {
            std::set<int> sGroup = Group( sName );
            sCodes.insert( sGroup.begin(), sGroup.end() );
        }
        // The last word has no blank after it. Adding 1 to npos would wrap to 0 and start the list
        // again, so the position is set to the end instead.
        sPos = ( sEnd == std::string::npos ) ? aList.size() : sEnd + 1;
    }

    return sCodes;
}

/* The server-to-C matrix: type id, interval indicator (0: none), source word, targets. */
struct SourceRow
{
    int          mTypeId;
    // For the two interval types, ids 22 and 23, the matching C interval code is 100 plus this
    // value: indicator 7 is IntervalYearToMonth, code 107.
    int          mIndicator;
    // Becomes the middle of the expected function name, so it must match the driver's spelling
    // exactly.
    const char * mWord;
    const char * mTargets;
};

// Type ids without a row, such as 8, 12 and 16, are expected to be refused for each C type. Ids 6
// and 7 share the word Numeric but differ in targets: 6 takes the multiple field intervals (MF), 7
// takes all thirteen (IV). Single field intervals convert to numbers, those with several fields do
// not.
const SourceRow gSourceRows[] =
{
    { 0, 0, "Boolean", "T N I B F L" },
    { 1, 0, "SmallInt", "T N I B F IV" },
    { 2, 0, "Integer", "T N I B F IV" },
    { 3, 0, "BigInt", "T N I B F IV" },
    { 4, 0, "Real", "T N I B F MF" },
    { 5, 0, "Double", "T N I B F MF" },
    { 6, 0, "Numeric", "T N I B F MF" },
    { 7, 0, "Numeric", "T N I B F IV" },
    { 9, 0, "Char", "T N I B F L D IV" },
    { 10, 0, "VarChar", "T N I B F L D IV" },
    { 11, 0, "LongVarChar", "T N I B F L D IV" },
    { 13, 0, "Binary", "T" },
    { 14, 0, "VarBinary", "T" },
    { 15, 0, "LongVarBinary", "T" },
    { 17, 0, "Date", "T D" },
    { 18, 0, "Time", "T 92..95" },
    { 19, 0, "Timestamp", "T D" },
    { 20, 0, "TimeTz", "T 92..95" },
    { 21, 0, "TimestampTz", "T D" },
    { 22, 1, "IntervalYear", "T N I YM" },
    { 22, 2, "IntervalMonth", "T N I YM" },
    { 22, 7, "IntervalYearToMonth", "T YM" },
    { 23, 3, "IntervalDay", "T N I DS" },
    { 23, 4, "IntervalHour", "T N I DS" },
    { 23, 5, "IntervalMinute", "T N I DS" },
    { 23, 6, "IntervalSecond", "T N I DS" },
    { 23, 8, "IntervalDayToHour", "T DS" },
    { 23, 9, "IntervalDayToMinute", "T DS" },
    { 23, 10, "IntervalDayToSecond", "T DS" },
    { 23, 11, "IntervalHourToMinute", "T DS" },
    { 23, 12, "IntervalHourToSecond", "T DS" },
    { 23, 13, "IntervalMinuteToSecond", "T DS" },
    { 24, 0, "RowId", "ROWIDT" },
};

/* The C-to-server matrix: C codes of the row, source word, SQL types. */
struct CRow
{
    // More than one code where an alias shares the functions of the row; each code is expanded
    // into its own cells.
    std::vector<int> mCTypes;
    const char     * mWord;
    const char     * mSqlTypes;
};

// Expands to 35 codes: the 13 of X, RowId, three binary types, five date and time types and 13
// intervals. The character C types use it, and the two binary ones leave out RowId and the
// intervals.
const char * const gAllSql = "-101 X -4 -3 -2 91..95 101..113";

const CRow gCRows[] =
{
    { { 1 }, "Char", gAllSql },
    { { -8 }, "Wchar", gAllSql },
    { { -1 }, "LongVarChar", gAllSql },
    { { -2 }, "Binary", "X -4 -3 -2 91..95" },
    { { -4 }, "LongVarBinary", "X -4 -3 -2 91..95" },
    { { -28 }, "UTinyInt", "X 101..106" },
    { { -27 }, "UBigInt", "X 101..106" },
    { { -26, -6 }, "STinyInt", "X 101..106" },
    { { -25 }, "SBigInt", "X 101..106" },
    { { -18 }, "ULong", "X 101..106" },
    { { -17 }, "UShort", "X 101..106" },
    { { -16, 4 }, "SLong", "X 101..106" },
    { { -15, 5 }, "SShort", "X 101..106" },
    { { 2 }, "Numeric", "X 101..106" },
    { { -7 }, "Bit", "X" },
    { { 16 }, "Boolean", "X" },
    { { 7 }, "Float", "X" },
    { { 8 }, "Double", "X" },
    { { 91 }, "Date", "TX 91 93 95" },
    { { 92 }, "Time", "TX 92 93 94 95" },
    { { 93 }, "Timestamp", "TX 91..95" },
    { { 94 }, "TimeTz", "TX 92..95" },
    { { 95 }, "TimestampTz", "TX 91..95" },
    { { 101 }, "IntervalYear", "-6 -5 TX 2 4 5 101 102 107" },
    { { 102 }, "IntervalMonth", "-6 -5 TX 2 4 5 101 102 107" },
    { { 107 }, "IntervalYearToMonth", "TX 101 102 107" },
    { { 103 }, "IntervalDay", "-6 -5 TX 2 4 5 103..106 108..113" },
    { { 104 }, "IntervalHour", "-6 -5 TX 2 4 5 103..106 108..113" },
    { { 105 }, "IntervalMinute", "-6 -5 TX 2 4 5 103..106 108..113" },
    { { 106 }, "IntervalSecond", "-6 -5 TX 2 4 5 103..106 108..113" },
    { { 108 }, "IntervalDayToHour", "TX 103..106 108..113" },
    { { 109 }, "IntervalDayToMinute", "TX 103..106 108..113" },
    { { 110 }, "IntervalDayToSecond", "TX 103..106 108..113" },
    { { 111 }, "IntervalHourToMinute", "TX 103..106 108..113" },
    { { 112 }, "IntervalHourToSecond", "TX 103..106 108..113" },
    { { 113 }, "IntervalMinuteToSecond", "TX 103..106 108..113" },
};

/*
 * Function names by address, from the program's symbol table; empty
 * when nm cannot be run.  The load bias comes from a known function.
 */
std::map<const void *, std::string> ReadFunctionNames()
{
    // The result is keyed by run time address, as that is all a selected function pointer offers.
    // sRaw first collects the addresses as nm prints them, because the bias is known only after
    // the whole listing has been read.
    std::map<const void *, std::string>  sNames;
    std::map<std::string, unsigned long> sRaw;
    char                                 sLine[4096];
    // readlink does not terminate the string, so one byte is kept free for the terminator set
    // below.
    ssize_t                              sLength = readlink( "/proc/self/exe", sLine, sizeof( sLine ) - 1 );
    FILE                               * sPipe;

    if( sLength <= 0 )
    {
        return sNames;
    }
    sLine[sLength] = '\0';
    // nm -C prints demangled names with their parameter lists. A missing nm does not make popen
    // fail, since the shell itself starts; it just yields no lines, and the anchor lookup below
    // then returns the empty map.
    sPipe = popen( ( std::string( "nm -C --defined-only '" ) + sLine + "' 2>/dev/null" ).c_str(), "r" );
    if( sPipe == NULL )
    {
        return sNames;
    }
    while( fgets( sLine, sizeof( sLine ), sPipe ) != NULL )
    {
        unsigned long sAddress = 0;
        char          sKind = 0;
        int           sUsed = 0;

        // %n stores where the name starts but is not counted in the result of sscanf, hence the
        // test against 2. T and t are global and local functions; data symbols are skipped.
        if( sscanf( sLine, "%lx %c %n", &sAddress, &sKind, &sUsed ) < 2 || ( sKind != 'T' && sKind != 't' ) )
        {
            continue;
        }
        std::string sName( sLine + sUsed );
        // Cuts the parameter list, or the newline if there is none, so that the plain name remains
        // for comparison with the names built from the matrices.
        sName = sName.substr( 0, sName.find_first_of( "(\n" ) );
        if( sName.rfind( "zlv", 0 ) == 0 )
        {
            sRaw[sName] = sAddress;
        }
    }
    pclose( sPipe );

    auto sAnchor = sRaw.find( "zlvGetSqlToCFunc" );
    if( sAnchor == sRaw.end() )
    {
        return sNames;
    }
    // A position independent program is loaded away from the addresses nm shows, by the same
    // distance for all its functions. If nm gives 0x1200 for the anchor and it runs at 0x5200, the
    // bias is 0x4000, and a function listed at 0x1800 is found at 0x5800.
    long sBias = (long)( (const char *)(void *)zlvGetSqlToCFunc - (const char *)sAnchor->second );
    for( const auto & sEntry : sRaw )
    {
        sNames[(const char *)sEntry.second + sBias] = sEntry.first;
    }
    return sNames;
}

class LookupTest : public ConnectedFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first, because mStmt is read right after it.
        ConnectedFixture::SetUp();
        mS = (zlsStmt *)mStmt;
    }

    /* A value of the type with its interval indicator in the image. */
    dtlDataValue Value( int aTypeId, int aIndicator )
    {
        dtlDataValue sValue;

        std::memset( mImage, 0, sizeof( mImage ) );
        if( aTypeId == DTL_TYPE_INTERVAL_YEAR_TO_MONTH )
        {
            // The indicator fills the last four bytes of the image: 4 to 7 of the 8 byte
            // year-month value here, 12 to 15 of the 16 byte day-time value below. Other types
            // ignore aIndicator and keep a zero image.
            std::memcpy( mImage + 4, &aIndicator, 4 );
        }
        else if( aTypeId == DTL_TYPE_INTERVAL_DAY_TO_SECOND )
        {
            std::memcpy( mImage + 12, &aIndicator, 4 );
        }
        sValue.mType = (dtlDataType)aTypeId;
        sValue.mBufferSize = sizeof( mImage );
        sValue.mLength = ( aTypeId == DTL_TYPE_INTERVAL_YEAR_TO_MONTH ) ? 8 : 16;
        // The value points into the fixture and does not own the bytes. A later Value() call
        // overwrites them, so an earlier result must not be used after it.
        sValue.mValue = mImage;
        return sValue;
    }

    // True when the stack holds exactly one entry and it is the restricted data type error with
    // the given detail. mTop is the index of the top entry, so 0 means one error; a freshly
    // initialized stack has -1.
    static bool OnlyError( stlErrorStack * aStack, const char * aDetail )
    {
        return aStack->mTop == 0 &&
               aStack->mErrorData[0].mErrorCode == ZLE_ERRCODE_RESTRICTED_DATA_TYPE_VIOLATION &&
               aStack->mErrorData[0].mErrorLevel == STL_ERROR_LEVEL_ABORT &&
               std::strcmp( aStack->mErrorData[0].mDetailErrorMessage, aDetail ) == 0;
    }

    zlsStmt * mS = NULL;
    char      mImage[16];
};

TEST_F( LookupTest, ServerToCMatrixAcceptsExactlyItsCellsWithTheirNamedFunctions )
{
    std::map<const void *, std::string> sNames = ReadFunctionNames();
    // Filled from gSourceRows before the lookup is called. Cells not in this map are the ones that
    // must be refused, so the table serves both the positive and the negative checks.
    std::map<std::pair<int, int>, std::map<int, std::string>> sExpected;   /* (type, indicator) -> C code -> name */
    int sAccepted = 0;

    for( const SourceRow & sRow : gSourceRows )
    {
        for( int sCType : Groups( sRow.mTargets ) )
        {
            // Source word Char and C code 91 give zlvSqlCharToCDate. at() throws if a target code
            // has no entry in gCWords.
            sExpected[{ sRow.mTypeId, sRow.mIndicator }][sCType] =
                std::string( "zlvSql" ) + sRow.mWord + "ToC" + gCWords.at( sCType );
        }
    }

    // Runs past the last listed type id, 24, so that unknown ids are tried as well.
    for( int sTypeId = 0; sTypeId <= 40; sTypeId++ )
    {
        bool sInterval = ( sTypeId == 22 || sTypeId == 23 );

        // Interval types are tried with indicators from 0 to 16, although 1 to 13 are the ones in
        // use; the rest must be refused. Other types need a single pass.
        for( int sIndicator = 0; sIndicator <= ( sInterval ? 16 : 0 ); sIndicator++ )
        {
            auto          sRow = sExpected.find( { sTypeId, sIndicator } );
            dtlDataValue  sValue = Value( sTypeId, sIndicator );

            // The range encloses all codes of gCWords, which run from -28 to 113, and the unused
            // numbers between and around them.
            for( int sCType = -130; sCType <= 130; sCType++ )
            {
                SCOPED_TRACE( "type " + std::to_string( sTypeId ) + "/" + std::to_string( sIndicator ) +
                              " C type " + std::to_string( sCType ) );
                stlErrorStack sStack;
                // Starting from NULL proves that a refused lookup writes the placeholder itself
                // and does not merely leave the slot alone.
                zlvSqlToCFunc sFunc = NULL;
                bool          sCell = ( sRow != sExpected.end() ) && ( sRow->second.count( sCType ) > 0 );

                STL_INIT_ERROR_STACK( &sStack );
                stlStatus sStatus = zlvGetSqlToCFunc( mS, &sValue, (SQLSMALLINT)sCType, &sFunc, &sStack );
                if( sCell )
                {
                    ASSERT_EQ( sStatus, STL_SUCCESS );
                    EXPECT_EQ( sStack.mTop, -1 );
                    ASSERT_NE( sFunc, nullptr );
                    EXPECT_NE( sFunc, zlvInvalidSqlToC );
                    if( !sNames.empty() )
                    {
                        // An address that nm did not list yields an empty name here and fails the
                        // comparison.
                        EXPECT_EQ( sNames[(const void *)sFunc], sRow->second.at( sCType ) );
                    }
                    // The total checked after the loops is the sum over the rows. The Boolean row
                    // alone gives 5 + 1 + 11 + 1 + 2 + 1 = 21 cells. A change to the matrix has to
                    // be matched in that total.
                    sAccepted++;
                }
                else
                {
                    ASSERT_EQ( sStatus, STL_FAILURE );
                    EXPECT_EQ( sFunc, zlvInvalidSqlToC );
                    EXPECT_TRUE( OnlyError( &sStack, ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE ) );
                }
            }
        }
    }

    /* the count of cells, the aliases counted */
    EXPECT_EQ( sAccepted, 663 );
    // The skip comes after the loops, so acceptance, refusal and the cell count have been checked
    // by then; just the name comparison is missing.
    if( sNames.empty() )
    {
        GTEST_SKIP() << "nm gave no symbols: the names of the selected functions were not checked";
    }
}

TEST_F( LookupTest, CToServerMatrixAcceptsExactlyItsCellsWithTheirNamedFunctions )
{
    std::map<const void *, std::string> sNames = ReadFunctionNames();
    std::map<int, std::map<int, std::string>> sExpected;   /* C code -> SQL code -> name */
    int sAccepted = 0;

    for( const CRow & sRow : gCRows )
    {
        for( int sCType : sRow.mCTypes )
        {
            for( int sSqlType : Groups( sRow.mSqlTypes ) )
            {
                // C word Char and SQL code 91 give zlvCCharToSqlDate.
                sExpected[sCType][sSqlType] = std::string( "zlvC" ) + sRow.mWord + "ToSql" + gSqlWords.at( sSqlType );
            }
        }
    }

    for( int sCType = -130; sCType <= 130; sCType++ )
    {
        for( int sSqlType = -130; sSqlType <= 130; sSqlType++ )
        {
            stlErrorStack sStack;
            zlvCToSqlFunc sFunc = NULL;
            // The count() on the outer map comes first, so operator[] is reached for existing rows
            // alone and adds no empty ones.
            bool          sCell = sExpected.count( sCType ) > 0 && sExpected[sCType].count( sSqlType ) > 0;

            STL_INIT_ERROR_STACK( &sStack );
            stlStatus sStatus = zlvGetCToSqlFunc( mS, (SQLSMALLINT)sCType, (SQLSMALLINT)sSqlType, &sFunc, &sStack );
            if( sCell )
            {
                ASSERT_EQ( sStatus, STL_SUCCESS ) << sCType << " -> " << sSqlType;
                EXPECT_EQ( sStack.mTop, -1 );
                EXPECT_NE( sFunc, zlvInvalidCtoSql );
                if( !sNames.empty() )
                {
                    EXPECT_EQ( sNames[(const void *)sFunc], sExpected[sCType][sSqlType] );
                }
                sAccepted++;
            }
            else
            {
                ASSERT_EQ( sStatus, STL_FAILURE ) << sCType << " -> " << sSqlType;
                // As in the other direction, a refused pair must still fill the slot, here with
                // the placeholder for parameters.
                EXPECT_EQ( sFunc, zlvInvalidCtoSql );
                EXPECT_TRUE( OnlyError( &sStack, ZLV_DETAIL_PARAM_NOT_CONVERTIBLE ) ) << sCType << " -> " << sSqlType;
            }
        }
    }

    // For example the three character rows give 35 cells each, 105 together, and the rows with "X
    // 101..106" give 19 for each of their 12 codes, 228 together.
    EXPECT_EQ( sAccepted, 641 );
    if( sNames.empty() )
    {
        GTEST_SKIP() << "nm gave no symbols: the names of the selected functions were not checked";
    }
}

/* The ODBC 2 codes select what their ODBC 3 counterparts select, in both lookups. */
TEST_F( LookupTest, AliasCodesSelectTheSameFunctionsAsTheirSignedCodes )
{
    // Each pair is the alias first, then the signed code. Comparing the pointers directly works
    // without nm, unlike the name check in the matrix tests.
    const std::pair<int, int> sAliases[] = { { -6, -26 }, { 5, -15 }, { 4, -16 } };
    dtlDataValue sValue = Value( DTL_TYPE_NATIVE_INTEGER, 0 );

    for( const auto & sAlias : sAliases )
    {
        stlErrorStack sStack;
        zlvSqlToCFunc sOld = NULL;
        zlvSqlToCFunc sNew = NULL;
        zlvCToSqlFunc sOldC = NULL;
        zlvCToSqlFunc sNewC = NULL;

        STL_INIT_ERROR_STACK( &sStack );
        ASSERT_EQ( zlvGetSqlToCFunc( mS, &sValue, (SQLSMALLINT)sAlias.first, &sOld, &sStack ), STL_SUCCESS );
        ASSERT_EQ( zlvGetSqlToCFunc( mS, &sValue, (SQLSMALLINT)sAlias.second, &sNew, &sStack ), STL_SUCCESS );
        EXPECT_EQ( sOld, sNew );
        // SQL_VARCHAR is a target of all three integer rows, so both lookups must succeed and
        // leave real functions to compare.
        ASSERT_EQ( zlvGetCToSqlFunc( mS, (SQLSMALLINT)sAlias.first, SQL_VARCHAR, &sOldC, &sStack ), STL_SUCCESS );
        ASSERT_EQ( zlvGetCToSqlFunc( mS, (SQLSMALLINT)sAlias.second, SQL_VARCHAR, &sNewC, &sStack ), STL_SUCCESS );
        EXPECT_EQ( sOldC, sNewC );
    }
}

/* The codes 3, 9, 10 and 11 name no C type of the driver, in either direction. */
TEST_F( LookupTest, CodesThreeNineTenElevenAreRefusedEverywhere )
{
    for( int sCode : { 3, 9, 10, 11 } )
    {
        for( int sTypeId = 0; sTypeId < DTL_TYPE_MAX; sTypeId++ )
        {
            // The indicator is one the interval type accepts, 1 for type 22 and 3 for type 23, so
            // the refusal has to come from the C code and not from a bad indicator.
            dtlDataValue  sValue = Value( sTypeId, sTypeId == 22 ? 1 : 3 );
            stlErrorStack sStack;
            zlvSqlToCFunc sFunc = NULL;

            STL_INIT_ERROR_STACK( &sStack );
            EXPECT_EQ( zlvGetSqlToCFunc( mS, &sValue, (SQLSMALLINT)sCode, &sFunc, &sStack ), STL_FAILURE );
            EXPECT_TRUE( OnlyError( &sStack, ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE ) );
        }
        for( const auto & sSql : gSqlWords )
        {
            stlErrorStack sStack;
            zlvCToSqlFunc sFunc = NULL;

            STL_INIT_ERROR_STACK( &sStack );
            EXPECT_EQ( zlvGetCToSqlFunc( mS, (SQLSMALLINT)sCode, (SQLSMALLINT)sSql.first, &sFunc, &sStack ),
                       STL_FAILURE );
        }
    }
}

/*
 * The interval indicator picks the row: HOUR TO MINUTE values have no
 * integer target, HOUR values have.  An image too short to hold the
 * indicator picks nothing.
 */
TEST_F( LookupTest, IntervalIndicatorOfTheValueChoosesTheSourceRow )
{
    // The day-time rows with SQL_CODE_YEAR and the year-month row with SQL_CODE_DAY carry an
    // indicator of the other interval family and are refused even for SQL_C_CHAR, which each valid
    // source row accepts. The last two rows have a valid indicator but are one byte short.
    struct Case { int mTypeId; int mIndicator; stlInt64 mLength; int mCType; stlStatus mStatus; } sCases[] =
    {
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, SQL_CODE_HOUR_TO_MINUTE, 16, SQL_C_SSHORT, STL_FAILURE },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, SQL_CODE_HOUR, 16, SQL_C_SSHORT, STL_SUCCESS },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, SQL_CODE_HOUR, 16, SQL_C_BIT, STL_FAILURE },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, SQL_CODE_YEAR, 16, SQL_C_CHAR, STL_FAILURE },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, SQL_CODE_MONTH, 8, SQL_C_NUMERIC, STL_SUCCESS },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, SQL_CODE_YEAR_TO_MONTH, 8, SQL_C_NUMERIC, STL_FAILURE },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, SQL_CODE_DAY, 8, SQL_C_CHAR, STL_FAILURE },
        { DTL_TYPE_INTERVAL_YEAR_TO_MONTH, SQL_CODE_YEAR, 7, SQL_C_CHAR, STL_FAILURE },
        { DTL_TYPE_INTERVAL_DAY_TO_SECOND, SQL_CODE_DAY, 15, SQL_C_CHAR, STL_FAILURE },
    };

    for( const auto & sCase : sCases )
    {
        dtlDataValue  sValue = Value( sCase.mTypeId, sCase.mIndicator );
        stlErrorStack sStack;
        zlvSqlToCFunc sFunc = NULL;

        // Value() has already written a complete image, so the indicator bytes are still there
        // behind the shortened length. A lookup that ignored the length would succeed and be
        // caught.
        sValue.mLength = sCase.mLength;
        STL_INIT_ERROR_STACK( &sStack );
        EXPECT_EQ( zlvGetSqlToCFunc( mS, &sValue, (SQLSMALLINT)sCase.mCType, &sFunc, &sStack ), sCase.mStatus )
            << sCase.mTypeId << "/" << sCase.mIndicator << " length " << sCase.mLength;
    }
}

/* A refused pair leaves the placeholder, which refuses every call in the same words. */
TEST_F( LookupTest, PlaceholdersLeftByARefusedLookupFailWithTheSameError )
{
    // VARBINARY converts to the character and binary C types alone, so asking for SQL_C_SLONG is
    // certain to be refused.
    dtlDataValue  sValue = Value( DTL_TYPE_VARBINARY, 0 );
    stlErrorStack sStack;
    zlvSqlToCFunc sFunc = NULL;
    zlvCToSqlFunc sCFunc = NULL;
    SQLRETURN     sReturn = SQL_SUCCESS;
    stlInt64      sOffset = 0;
    zldDescRec    sRec;

    std::memset( &sRec, 0, sizeof( sRec ) );
    STL_INIT_ERROR_STACK( &sStack );
    ASSERT_EQ( zlvGetSqlToCFunc( mS, &sValue, SQL_C_SLONG, &sFunc, &sStack ), STL_FAILURE );
    // The stack is cleared between the lookup and the call, because OnlyError() wants a single
    // entry and it must be the one raised by the placeholder.
    STL_INIT_ERROR_STACK( &sStack );
    // Most arguments are NULL on purpose of the check: the placeholder has to report the error
    // without needing a target buffer.
    EXPECT_EQ( sFunc( mS, NULL, &sValue, &sOffset, NULL, NULL, &sRec, NULL, &sReturn, &sStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( &sStack, ZLV_DETAIL_COLUMN_NOT_CONVERTIBLE ) );

    STL_INIT_ERROR_STACK( &sStack );
    // The Date row reaches SQL types 91, 93 and 95 besides the character ones, so a date to time
    // conversion is refused and leaves the parameter placeholder.
    ASSERT_EQ( zlvGetCToSqlFunc( mS, SQL_C_TYPE_DATE, SQL_TYPE_TIME, &sCFunc, &sStack ), STL_FAILURE );
    STL_INIT_ERROR_STACK( &sStack );
    EXPECT_EQ( sCFunc( mS, NULL, NULL, &sRec, &sRec, &sValue, NULL, &sStack ), STL_FAILURE );
    EXPECT_TRUE( OnlyError( &sStack, ZLV_DETAIL_PARAM_NOT_CONVERTIBLE ) );
}

} // namespace
