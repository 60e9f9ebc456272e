/*
 * stlMessageTableTest.cpp: the per-layer message tables.
 */
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <stl.h>
#include <steErrorTables.h>

namespace
{

/* Rows of every layer that has a table. */
struct TableSize
{
    // A row's error code is this number times 1000 plus the row's index, so layer 16 owns the
    // codes from 16000 up.
    stlInt32 mLayer;
    // Rows before the terminator row. The 0 of layer 49 means a table that exists and holds
    // nothing but its terminator, which is not the same as a layer missing from this list.
    stlInt32 mRows;
};

// Adding or removing a row in an error table means changing its count here. A layer left out, such
// as 20 or 22, is expected to have a null table pointer.
const TableSize TABLE_SIZES[] = {
    { 11, 142 }, { 12, 187 }, { 13, 59 }, { 14, 126 }, { 15, 27 }, { 16, 463 },
    { 17, 83 },  { 18, 14 },  { 19, 72 }, { 21, 38 },  { 23, 33 }, { 24, 8 },
    { 25, 11 },  { 40, 72 },  { 41, 29 }, { 42, 22 },  { 44, 8 },  { 45, 14 },
    { 46, 60 },  { 47, 23 },  { 48, 20 }, { 49, 0 },   { 50, 2 },  { 51, 1 },
    { 52, 3 },   { 53, 4 },   { 56, 22 }, { 57, 1 },   { 58, 12 }, { 59, 5 },
    { 60, 16 },  { 61, 6 },   { 62, 3 },  { 63, 9 },
};

// Scans the array and returns a pointer into it, which stays valid for the whole run. NULL means
// the layer is not listed. The first test takes that as "no table", while the column code below
// dereferences the result directly, so a layer with a column must be listed in TABLE_SIZES.
const TableSize * FindTableSize( stlInt32 aLayer )
{
    for( const TableSize & sSize : TABLE_SIZES )
    {
        if( sSize.mLayer == aLayer )
        {
            return &sSize;
        }
    }
    return NULL;
}

std::string SqlStateOf( stlInt32 aPacked )
{
    // Five SQLSTATE characters and the terminator.
    char sBuffer[6];
    stlMakeSqlState( aPacked, sBuffer );
    // The return converts to std::string, so the text outlives the local buffer and EXPECT_EQ
    // compares contents rather than addresses.
    return sBuffer;
}

TEST( MessageTableTest, EveryTableHasItsRowCountAndEveryOtherLayerNoTable )
{
    for( stlInt32 sLayer = STL_ERROR_LAYER_FIRST; sLayer <= STL_ERROR_LAYER_LAST; sLayer++ )
    {
        // The array starts at STL_ERROR_LAYER_FIRST, hence the subtraction; using the layer number
        // itself would read the wrong table.
        const stlErrorRecord * sTable = gLayerErrorTables[sLayer - STL_ERROR_LAYER_FIRST];
        const TableSize      * sSize  = FindTableSize( sLayer );

        SCOPED_TRACE( sLayer );
        if( sSize == NULL )
        {
            // An unlisted layer ends here, because the checks below dereference sSize.
            EXPECT_EQ( sTable, nullptr );
            continue;
        }
        // Fatal on purpose: the terminator checks below read through sTable.
        ASSERT_NE( sTable, nullptr );
        EXPECT_EQ( steGetErrorTableRowCount( sLayer ), sSize->mRows );
        // The row just after the last counted one must be the terminator, with code 0 and a null
        // message. For layer 18 with its 14 rows that is sTable[14].
        EXPECT_EQ( sTable[sSize->mRows].mExternalErrorCode, 0 );
        EXPECT_EQ( sTable[sSize->mRows].mErrorMessage, nullptr );
    }
}

TEST( MessageTableTest, ValidityEndsAtEachTablesLastRow )
{
    for( const TableSize & sSize : TABLE_SIZES )
    {
        stlInt32 sFirst = sSize.mLayer * 1000;

        SCOPED_TRACE( sSize.mLayer );
        ASSERT_NE( gLayerErrorTables[sSize.mLayer - STL_ERROR_LAYER_FIRST], nullptr );
        // The expectation is itself a comparison so that one line serves both kinds of table:
        // 11000 must be valid, while 49000 must not be, as layer 49 has no rows.
        EXPECT_EQ( stlIsValidErrorCode( sFirst ) == STL_TRUE, sSize.mRows > 0 );
        // Layer 11 ends at 11000 + 142 - 1 = 11141. For the empty layer 49 the sum is 48999, which
        // falls into layer 48 but far beyond its 20 rows, so it is invalid too and the same
        // expectation holds.
        EXPECT_EQ( stlIsValidErrorCode( sFirst + sSize.mRows - 1 ) == STL_TRUE, sSize.mRows > 0 );
        // The terminator row has an index but is not an error code: 11142 must be refused.
        EXPECT_FALSE( stlIsValidErrorCode( sFirst + sSize.mRows ) );
        EXPECT_FALSE( stlIsValidErrorCode( sFirst + 999 ) );
    }
}

TEST( MessageTableTest, StandardRowsAreHY000But11141Which08S01 )
{
    // The bounds are layer 11's 142 rows written out; a row added to that table needs a new upper
    // bound here and in the formatting test.
    for( stlInt32 sCode = 11000; sCode <= 11141; sCode++ )
    {
        EXPECT_EQ( SqlStateOf( stlToExternalErrorCode( sCode ) ), sCode == 11141 ? "08S01" : "HY000" ) << sCode;
    }
}

TEST( MessageTableTest, StandardMessagesKeepTheirExactTexts )
{
    // Texts are compared byte for byte, spelling and punctuation included, so a wording change in
    // the table has to be repeated in this list.
    struct Case { stlInt32 mCode; const char * mText; };
    const Case sCases[] = {
        { 11000, "Invalid argument" },
        { 11007, "Unable to open the file '%s'" },
        { 11042, "Not enough memory" },
        { 11069, "internal error" },
        { 11075, "invalid file desciptor" },
        { 11093, "system call error (function : %s, error no : %d)" },
        { 11100, "Environment variable \"%s\" is not defined." },
        { 11107, "failed to set thread affinity." },
        { 11138, "Unable to suspend asyncronous io" },
        { 11141, "Communication link failure" },
    };

    for( const Case & sCase : sCases )
    {
        // The table is indexed by the code's offset in its layer, so 11042 reads row 42.
        EXPECT_STREQ( gSteStandardErrorTable[sCase.mCode - 11000].mErrorMessage, sCase.mText );
    }
}

TEST( MessageTableTest, PushedStandardMessagesMatchTheCLibrarysFormatting )
{
    stlErrorStack sStack;
    char          sExpected[STL_MAX_ERROR_MESSAGE];

    for( stlInt32 sCode = 11000; sCode <= 11141; sCode++ )
    {
        // Starting from an empty stack for each code makes the last message the one just pushed.
        STL_INIT_ERROR_STACK( &sStack );
        // The same two arguments go to each row, whatever its format asks for. Surplus arguments
        // are ignored, but a row whose conversions are not a string, then an int, would read the
        // wrong type here and in snprintf.
        stlPushError( STL_ERROR_LEVEL_ABORT, sCode, NULL, &sStack, "arg", 17 );
        // The C library's result for the same format and arguments is the reference the layer's
        // own formatter is measured against.
        snprintf( sExpected, sizeof( sExpected ), gSteStandardErrorTable[sCode - 11000].mErrorMessage, "arg", 17 );
        EXPECT_STREQ( stlGetLastErrorMessage( &sStack ), sExpected ) << sCode;
    }
}

/*
 * SQLSTATE columns of the peers' tables: "first-last STATE" or "code STATE"
 * items, optionally after "every row STATE except ".
 */
struct SqlStateColumn
{
    // Must agree with the thousands of the codes in mColumn, since row counts are looked up by
    // this number.
    stlInt32     mLayer;
    const char * mColumn;
};

// A column has to name each row of its table once, with no gaps. Layer 11 has its own test above;
// layers 12, 19, 24, 40 and 49 have no column and so are not compared here.
const SqlStateColumn SQLSTATE_COLUMNS[] = {
    { 13,
      "13000-13006 HY000; 13007 42000; 13008 HY000; 13009 42S02; 13010-13014 HY000; "
      "13015 0U000; 13016 22000; 13017 0U000; 13018-13021 22000; 13022 HY004; "
      "13023 22000; 13024-13030 HY000; 13031-13032 0A000; 13033 HY000; 13034 RD000; "
      "13035-13037 HY000; 13038-13039 HYT00; 13040 08S01; 13041 RD000; 13042 08004; "
      "13043 HY008; 13044 RD000; 13045 08004; 13046 HY000; 13047 22003; 13048 22015; "
      "13049 HYC00; 13050-13051 HY000; 13052-13054 42000; 13055-13058 HY000" },
    { 14,
      "14000-14005 HY000; 14006 42000; 14007 RD000; 14008 24000; 14009 2200H; "
      "14010-14013 22023; 14014-14015 HY000; 14016 23001; 14017-14018 42000; "
      "14019-14024 HY000; 14025 42000; 14026 HYT00; 14027-14029 HY000; 14030 RD000; "
      "14031 HY000; 14032 40001; 14033-14038 42000; 14039-14040 HY000; "
      "14041-14052 42000; 14053 RD000; 14054-14057 HY000; 14058-14059 42000; "
      "14060-14061 HY000; 14062-14064 42000; 14065-14066 RD000; 14067-14095 HY000; "
      "14096 23001; 14097-14102 HY000; 14103-14104 01000; 14105-14122 HY000; "
      "14123 22023; 14124-14125 HY000" },
    { 15,
      "15000-15001 HY000; 15002-15005 42000; 15006 23000; 15007 HY090; "
      "15008-15009 HY000; 15010 42000; 15011 HYC00; 15012-15015 42000; 15016 0Y002; "
      "15017-15022 42000; 15023 HY000; 15024-15025 42000; 15026 HY000" },
    { 16,
      "every row 42000 except 16000 HY000; 16001 HYC00; 16002 HY000; 16004 28000; "
      "16013 HY000; 16014-16023 22023; 16038 23000; 16039 3B000; 16047 22003; "
      "16051 HY000; 16055-16056 22004; 16057 23000; 16060 07002; 16061 22004; "
      "16080 RD000; 16088 HY000; 16089 28000; 16096 28000; 16098 07006; 16100 HY000; "
      "16103 3C000; 16106-16108 34000; 16172 22003; 16173 22015; 16177-16178 34000; "
      "16179-16180 HY109; 16188 HY000; 16204 RD000; 16206 RD000; 16216 28000; "
      "16231-16232 28000; 16233-16234 HY000; 16235 2B000; 16236 0A000; 16243 01000; "
      "16247-16250 HY000; 16256 07001; 16257-16260 HY000; 16263-16264 HY000; "
      "16283 HY000; 16285 RP000; 16286 HY000; 16291 40002; 16309-16313 28000; "
      "16342 HYC00; 16351 08000; 16354 HY000; 16380 HYC00; 16388 HYC00; 16392 HYC00; "
      "16393-16395 01000; 16400 HY000; 16409 01000; 16420-16422 0A000; "
      "16434-16436 HY000; 16447 HY000" },
    { 17,
      "17000-17072 2F000; 17073-17075 2F003; 17076-17079 2F000; 17080 2F002; "
      "17081 2F000; 17082 HY000" },
    { 18,
      "18000 HY000; 18001 HY024; 18002 HY092; 18003-18005 42000; 18006 08S01; "
      "18007 HYC00; 18008 HY014; 18009 42000; 18010 07009; 18011 HY000; 18012 HY010; "
      "18013 HYC00" },
    { 21,
      "21000 HV000; 21001 46001; 21002 46110; 21003 08S01; 21004 HV000; "
      "21005-21007 08003; 21008-21010 HV000; 21011 08000; 21012 08S01; "
      "21013-21020 HV000; 21021 22003; 21022 22026; 21023 HV000; 21024 08000; "
      "21025 HV000; 21026 3B000; 21027 HV000; 21028 24000; 21029-21036 HV000; "
      "21037 08000" },
    { 23,
      "23000 42000; 23001 0A000; 23002-23004 HY000; 23005-23006 RD000; 23007 08001; "
      "23008-23014 HY000; 23015 IM004; 23016 IM001; 23017 HY000; 23018-23019 42000; "
      "23020 HYC00; 23021 07004; 23022-23023 07001; 23024 07007; 23025-23026 07001; "
      "23027 22002; 23028 07005; 23029 08003; 23030 34000; 23031-23032 08002" },
    { 25,
      "25000 0A000; 25001-25002 HY000; 25003 08000; 25004-25006 HY000; "
      "25007-25008 42000; 25009-25010 HY000" },
    { 41,
      "41000 42000; 41001 0A000; 41002-41006 42000; 41007-41008 HY000; "
      "41009-41014 42000; 41015 07004; 41016-41028 42000" },
    { 42,
      "42000 RD000; 42001-42009 HY000; 42010 08S01; 42011-42021 HY000" },
    { 44,
      "44000-44007 HY000" },
    { 45,
      "45000-45003 HY000; 45004 08000; 45005 08004; 45006-45013 HY000" },
    { 46,
      "46000 RD000; 46001-46059 HY000" },
    { 47,
      "47000 RD000; 47001-47022 HY000" },
    { 48,
      "48000-48001 HY000; 48002 RD000; 48003-48019 HY000" },
    { 50,
      "50000-50001 HY000" },
    { 51,
      "51000 HY000" },
    { 52,
      "52000 08S01; 52001 08000; 52002 HY000" },
    { 53,
      "53000-53003 HY000" },
    { 56,
      "56000-56005 HY000; 56006 40000; 56007 HY000; 56008 40000; 56009 HY000; "
      "56010 40000; 56011-56016 HY000; 56017 40000; 56018-56021 HY000" },
    { 57,
      "57000 HY000" },
    { 58,
      "58000-58011 HY000" },
    { 59,
      "59000-59003 HY000; 59004 22000" },
    { 60,
      "60000-60015 HY000" },
    { 61,
      "61000-61005 HY000" },
    { 62,
      "62000-62002 HY000" },
    { 63,
      "63000-63008 HY000" },
};

// Turns the compact text into a map from code to state. "13000-13006 HY000; 13007 42000" gives
// seven entries with HY000 and an eighth with 42000.
std::map<stlInt32, std::string> ExpandColumn( const std::string & aColumn )
{
    std::map<stlInt32, std::string> sStates;
    std::string                     sBody = aColumn;
    std::string                     sDefault;
    const std::string               sEvery = "every row ";

    if( sBody.compare( 0, sEvery.size(), sEvery ) == 0 )
    {
        size_t sExcept = sBody.find( " except " );
        // The default state is cut out before sBody is overwritten, because sExcept is a position
        // in the old text. For layer 16 this leaves "42000" as the default and a body that begins
        // with "16000 HY000".
        sDefault = sBody.substr( sEvery.size(), sExcept - sEvery.size() );
        sBody    = sBody.substr( sExcept + strlen( " except " ) );
    }

    std::stringstream sItems( sBody );
    std::string       sItem;
    // Items after the first keep the blank that followed the semicolon; the leading space in the
    // sscanf formats skips it.
    while( std::getline( sItems, sItem, ';' ) )
    {
        stlInt32 sFirst = 0;
        stlInt32 sLast  = 0;
        char     sState[6] = { 0 };

        // For a single code such as "13007 42000" the scan stops at the missing hyphen after one
        // conversion, and the second format takes over. The width in %5s keeps the state within
        // its six bytes.
        if( sscanf( sItem.c_str(), " %d-%d %5s", &sFirst, &sLast, sState ) != 3 )
        {
            // EXPECT is used rather than ASSERT because ASSERT returns without a value, which a
            // function returning a map cannot do.
            EXPECT_EQ( sscanf( sItem.c_str(), " %d %5s", &sFirst, sState ), 2 ) << sItem;
            sLast = sFirst;
        }
        for( stlInt32 sCode = sFirst; sCode <= sLast; sCode++ )
        {
            // Catches overlapping ranges, which the assignment below would otherwise hide by
            // overwriting the first state.
            EXPECT_EQ( sStates.count( sCode ), 0u ) << "listed twice: " << sCode;
            sStates[sCode] = sState;
        }
    }

    if( !sDefault.empty() )
    {
        // The layer is taken from the lowest listed code, 16000 / 1000 = 16, so an "every row"
        // column needs at least one exception.
        stlInt32 sLayer = sStates.begin()->first / 1000;
        for( stlInt32 sRow = 0; sRow < FindTableSize( sLayer )->mRows; sRow++ )
        {
            // emplace leaves an existing key alone, so the exceptions entered above keep their
            // states and the default fills the remaining rows. This must therefore run after the
            // item loop.
            sStates.emplace( sLayer * 1000 + sRow, sDefault );
        }
    }

    return sStates;
}

TEST( MessageTableTest, PeerTablesCarryTheirSqlStateColumns )
{
    for( const SqlStateColumn & sColumn : SQLSTATE_COLUMNS )
    {
        std::map<stlInt32, std::string> sStates = ExpandColumn( sColumn.mColumn );

        SCOPED_TRACE( sColumn.mLayer );
        // A gap in the column makes the map smaller than the table, and a code outside it makes
        // the map larger. The next check ties the same count to the real table.
        ASSERT_EQ( (stlInt32)sStates.size(), FindTableSize( sColumn.mLayer )->mRows );
        ASSERT_EQ( steGetErrorTableRowCount( sColumn.mLayer ), (stlInt32)sStates.size() );
        for( const auto & [sCode, sState] : sStates )
        {
            EXPECT_EQ( SqlStateOf( stlToExternalErrorCode( sCode ) ), sState ) << sCode;
        }
    }
}

TEST( MessageTableTest, PeerMessagesThatAreKnownKeepTheirTexts )
{
    struct Case { stlInt32 mCode; const char * mText; };
    const Case sCases[] = {
        { 13038, "Exceeded maximum idle time" },
        { 13039, "Exceeded maximum query time" },
        { 13040, "Communication link failure" },
        { 13042, "Server rejected the connection" },
        { 13043, "operation canceled" },
        { 18006, "Communication link failure" },
        { 18012, "fetch out of sequence" },
        { 52000, "Communication link failure" },
        { 60013, "Not exist node information - '%s'" },
        { 60014, "Exceeded response time for failover." },
    };

    for( const Case & sCase : sCases )
    {
        // Goes through the lookup function instead of indexing a table, so one list can mix codes
        // of several layers.
        const stlErrorRecord * sRecord = steGetErrorRecord( sCase.mCode );
        ASSERT_NE( sRecord, nullptr ) << sCase.mCode;
        EXPECT_STREQ( sRecord->mErrorMessage, sCase.mText );
    }
}

/*
 * A conversion the layer's printf engine formats from stlPushError's
 * arguments: flags, width, precision, an optional "l" or "h", and one of
 * d i u o x X c s, or "%%".
 */
bool IsWellFormedMessage( const char * aFormat, std::string * aWhy )
{
    // Walks the format once; inside the loop the cursor moves over a whole conversion and ends on
    // its last character, which the loop's own increment then passes.
    for( const char * sCursor = aFormat; *sCursor != '\0'; sCursor++ )
    {
        if( *sCursor != '%' )
        {
            continue;
        }
        // Steps from the percent sign to what follows. At the end of the text this is the
        // terminator, which the later checks refuse.
        sCursor++;
        if( *sCursor == '%' )
        {
            continue;
        }
        // strchr also finds the terminating null of its own string, so without the first test the
        // loop would run past the end of the format.
        while( *sCursor != '\0' && strchr( "-+ #0", *sCursor ) != NULL )
        {
            sCursor++;
        }
        while( *sCursor >= '0' && *sCursor <= '9' )
        {
            sCursor++;
        }
        if( *sCursor == '.' )
        {
            sCursor++;
            while( *sCursor >= '0' && *sCursor <= '9' )
            {
                sCursor++;
            }
        }
        // Takes one length letter at most. "%lld" therefore leaves its second l for the conversion
        // check below, which refuses it.
        if( *sCursor == 'l' || *sCursor == 'h' )
        {
            sCursor++;
        }
        // The explicit end test is needed for the same strchr reason as above: "abc %" would
        // otherwise pass.
        if( *sCursor == '\0' || strchr( "diuoxXcs", *sCursor ) == NULL )
        {
            *aWhy = std::string( "bad conversion at: " ) + ( sCursor - 1 );
            return false;
        }
    }
    return true;
}

TEST( MessageTableTest, FormatCheckerRejectsWhatTheEngineCannotTakeFromArguments )
{
    std::string sWhy;

    EXPECT_TRUE( IsWellFormedMessage( "a %s %d %ld %4d %02d %-5s %c %u %x 100%%", &sWhy ) );
    // These fail at different points: "%" and "abc %" end too early, "%*d" stops at the star
    // because widths must be digits, and "%zu" at a length letter that is not accepted.
    for( const char * sBad : { "%", "%n", "%p", "%f", "%lld", "%zu", "%q", "%*d", "abc %" } )
    {
        EXPECT_FALSE( IsWellFormedMessage( sBad, &sWhy ) ) << sBad;
    }
}

TEST( MessageTableTest, EveryMessageFormatIsWellFormedForThePrintfEngine )
{
    for( stlInt32 sLayer = STL_ERROR_LAYER_FIRST; sLayer <= STL_ERROR_LAYER_LAST; sLayer++ )
    {
        const stlErrorRecord * sTable = gLayerErrorTables[sLayer - STL_ERROR_LAYER_FIRST];

        // The row count must be 0 for a layer without a table, since sTable is null there and the
        // body indexes it.
        for( stlInt32 sRow = 0; sRow < steGetErrorTableRowCount( sLayer ); sRow++ )
        {
            std::string sWhy;

            ASSERT_NE( sTable[sRow].mErrorMessage, nullptr );
            EXPECT_TRUE( IsWellFormedMessage( sTable[sRow].mErrorMessage, &sWhy ) )
                << sLayer * 1000 + sRow << ": " << sWhy;
        }
    }
}

TEST( MessageTableTest, RowLookupRefusesEveryCodeWithoutARow )
{
    // Covers one past the last row (11142), layers without a table (10000, 20001, 22000), an empty
    // table (49000), and negative and extreme values that must not turn into an array index.
    for( stlInt32 sCode : { 10000, 11142, 20001, 22000, 49000, 9999, 64000, -1, STL_INT32_MIN, STL_INT32_MAX } )
    {
        EXPECT_EQ( steGetErrorRecord( sCode ), nullptr ) << sCode;
    }
    // Compares addresses: the lookup hands out the table's own row, 11141 - 11000 = 141, and not a
    // copy.
    EXPECT_EQ( steGetErrorRecord( 11141 ), &gSteStandardErrorTable[141] );
    // Layers outside the table array count as having no rows, so callers may ask without checking
    // the range first.
    EXPECT_EQ( steGetErrorTableRowCount( 9 ), 0 );
    EXPECT_EQ( steGetErrorTableRowCount( 64 ), 0 );
}

} /* namespace */
