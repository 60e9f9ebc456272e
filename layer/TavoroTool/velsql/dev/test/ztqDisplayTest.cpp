/*
 * ztqDisplayTest.cpp: the output functions (silent mode, the leading empty
 * line, spool, colour), error-stack printing, value formatting and the
 * table printer's layout within LINESIZE.
 */
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ztqDef.h>
#include <ztqDisplay.h>
#include <ztqCmdParser.h>
#include "ztqScreenCells.h"

namespace
{

/* Saves the settings a test changes and restores them afterwards. */
class DisplayTest : public ::testing::Test
{
protected:
    // Runs before each test and puts the tool's globals in a known state, so a test sets just what
    // it is about. The old values are stored first, because TearDown writes them back. gZtqColSize
    // and gZtqTavoro are not handled here, so tests that change them save and restore them
    // themselves.
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // Value buffers, row buffers and parse trees in these tests come from this region. None is
        // freed singly: a loop that calls Format again leaves the older buffers in place until
        // TearDown destroys the region.
        ASSERT_EQ( stlCreateRegionAllocator( &mRegion, 1024 * 1024, 8192, &mErrorStack ), STL_SUCCESS );

        mLineSize = gZtqLineSize;
        mNumSize = gZtqNumSize;
        mVertical = gZtqVerticalColumnHeaderOrder;
        mSilent = gZtqSilent;
        mErrorLevel = gZtqPrintErrorLevel;
        mCharSet = gZtqCharacterSet;
        mResult = gZtqPrintResult;

        gZtqLineSize = 80;
        gZtqNumSize = 20;
        gZtqVerticalColumnHeaderOrder = STL_FALSE;
        gZtqSilent = STL_FALSE;
        // Level 2 prints the error code with its message text. At level 0 the same error is
        // reduced to its code, as the error-stack test shows.
        gZtqPrintErrorLevel = 2;
        gZtqCharacterSet = DTL_UTF8;
        gZtqPrintResult = STL_TRUE;
        // A count above zero stands for output already made, so the first ztqPrintf adds no empty
        // line. With 0 here, an expected "after\n" would arrive as "\nafter\n". Tests about the
        // empty line set 0 themselves.
        gZtqPrintTryCount = 1;
        ztqDisableColoredText();

        // The process id keeps test processes running at the same time from sharing one spool
        // file.
        mSpoolPath = ::testing::TempDir() + "ztqDisplayTest.spool." + std::to_string( getpid() );
        // A file left by an earlier process with the same id would make ZTQ_SPOOL_MODE_CREATE
        // fail, since that mode refuses an existing file.
        unlink( mSpoolPath.c_str() );
    }

    void TearDown() override
    {
        // Some tests leave spooling on and others have already ended it, so the result is ignored.
        // Spooling has to end before the path is unlinked and before the next test starts its own
        // spool.
        STL_IGNORE( ztqSpoolEnd( NULL, ZTQ_SPOOL_MODE_OFF, &mErrorStack ) );
        ztqFreeSpoolBuffer();
        unlink( mSpoolPath.c_str() );
        ztqDisableColoredText();
        gZtqLineSize = mLineSize;
        gZtqNumSize = mNumSize;
        gZtqVerticalColumnHeaderOrder = mVertical;
        gZtqSilent = mSilent;
        gZtqPrintErrorLevel = mErrorLevel;
        gZtqCharacterSet = mCharSet;
        gZtqPrintResult = mResult;
        // Comes last because mRowBuffer and the columns' mValueBuf point into this region. They
        // dangle from here on, which does no harm since gtest builds a new fixture object for the
        // next test.
        STL_IGNORE( stlDestroyRegionAllocator( &mRegion ) );
    }

    // Returns the whole file as one string. A file that cannot be opened gives an empty string
    // too, so a missing spool and an empty one look the same. Some tests call this with spooling
    // still on and so rely on the text having reached the file already.
    std::string ReadSpool()
    {
        std::ifstream     sIn( mSpoolPath );
        std::stringstream sText;

        sText << sIn.rdbuf();
        return sText.str();
    }

    /* A column whose fetched value is the given text (NULL for SQL NULL). */
    void AddColumn( const char * aName, stlInt16 aSqlType, const char * aValue, stlInt64 aBufferSize = 100 )
    {
        ztqTargetColumn sColumn;

        // Zeroing first leaves the fields not set below, such as the precisions and the indicator,
        // at 0 or NULL.
        memset( &sColumn, 0, sizeof( sColumn ) );
        stlStrncpy( sColumn.mName, aName, sizeof( sColumn.mName ) );
        sColumn.mSqlType = aSqlType;
        sColumn.mBufferSize = aBufferSize;
        sColumn.mDateTimeKind = ZTQ_DATETIME_KIND_NONE;
        // Called once the SQL type is in place, as the alignment goes by it: in the tables below
        // SQL_INTEGER columns come out right-aligned and SQL_VARCHAR columns left-aligned, names
        // included.
        ztqSetColumnAlign( &sColumn );
        // The column has no value buffer yet; Format allocates it. The text that reaches the cells
        // also comes from Format's rows, so a test that calls Format can pass NULL as aValue and
        // still print "1" in that column.
        mColumns.push_back( sColumn );
        mValues.push_back( aValue == NULL ? std::string() : std::string( aValue ) );
        mIsNull.push_back( aValue == NULL );
    }

    /* Makes a one-page row buffer and formats every row given as a list of values per column. */
    void Format( const std::vector<std::vector<const char *>> & aRows )
    {
        void * sAddr;

        for( size_t i = 0; i < mColumns.size(); i++ )
        {
            // One byte more than mBufferSize leaves room for the terminator. The ASSERT returns
            // from Format alone, so after a failure here the calling test goes on with its next
            // statement.
            ASSERT_EQ( stlAllocRegionMem( &mRegion, (stlInt32)mColumns[i].mBufferSize + 1, &sAddr, &mErrorStack ),
                       STL_SUCCESS );
            mColumns[i].mValueBuf = (stlChar *)sAddr;
        }
        // The buffer has exactly one slot per row given. Format( {} ) therefore yields value
        // buffers but no row slots, and tests that fill a value by hand allocate a one-row buffer
        // of their own afterwards.
        ASSERT_EQ( ztqAllocRowBuffer( &mRowBuffer, (stlInt32)mColumns.size(), (stlInt32)aRows.size(),
                                      mColumns.data(), &mRegion, &mErrorStack ), STL_SUCCESS );
        // Rows share one value buffer per column, as with a driver that fetches row by row. Each
        // row must be turned into cells before the next one overwrites the buffer, so filling and
        // formatting cannot be split into two loops.
        for( size_t r = 0; r < aRows.size(); r++ )
        {
            for( size_t i = 0; i < mColumns.size(); i++ )
            {
                if( aRows[r][i] == NULL )
                {
                    // The buffer still holds the previous row's text at this point. The indicator
                    // alone marks the value as NULL, and the cell then reads "null".
                    mColumns[i].mIndicator = SQL_NULL_DATA;
                }
                else
                {
                    stlStrncpy( mColumns[i].mValueBuf, aRows[r][i], (stlSize)mColumns[i].mBufferSize + 1 );
                    // This is the length of the full value, even when the copy above was cut. For
                    // a value longer than the buffer the indicator thus exceeds what the buffer
                    // holds, as ODBC reports truncation.
                    mColumns[i].mIndicator = (SQLLEN)strlen( aRows[r][i] );
                }
            }
            ASSERT_EQ( ztqMakeRowString( mRowBuffer, (stlInt32)r, mColumns.data(), STL_TRUE, &mErrorStack ),
                       STL_SUCCESS );
        }
        mRowCount = (stlInt32)aRows.size();
    }

    // Prints the page that Format made and returns what reached standard output. Format must have
    // run first, and gZtqLineSize, the vertical setting and colour must be set by then.
    std::string PrintTable()
    {
        testing::internal::CaptureStdout();
        ztqPrintTableHeader( mRowBuffer, mColumns.data() );
        for( stlInt32 r = 0; r < mRowCount; r++ )
        {
            // EXPECT is needed because an ASSERT expands to a plain return, which does not compile
            // in a function that returns a string.
            EXPECT_EQ( ztqPrintRowString( mRowBuffer, mColumns.data(), r, &mRegion, &mErrorStack ), STL_SUCCESS );
        }
        /* as the pipeline's closing line would */
        ztqFlushOutput();
        return testing::internal::GetCapturedStdout();
    }

    stlErrorStack                mErrorStack;
    stlRegionMem                 mRegion;
    std::string                  mSpoolPath;
    std::vector<ztqTargetColumn> mColumns;
    std::vector<std::string>     mValues;
    std::vector<bool>            mIsNull;
    // Points into mRegion and is replaced by each Format call; the fixture never frees it.
    ztqRowBuffer               * mRowBuffer = NULL;
    stlInt32                     mRowCount = 0;

    // From here to mResult are the settings found by SetUp, held for TearDown.
    stlInt32          mLineSize;
    stlInt32          mNumSize;
    stlBool           mVertical;
    stlBool           mSilent;
    stlInt32          mErrorLevel;
    dtlCharacterSetID mCharSet;
    stlBool           mResult;
};

/* ------------------------------------------------------------ output rules */

TEST_F( DisplayTest, FirstOutputOfACommandIsPrecededByOneEmptyLine )
{
    // Zero marks the start of a command, which is when the empty line is due.
    gZtqPrintTryCount = 0;
    testing::internal::CaptureStdout();
    ztqPrintf( "a %d\n", 1 );
    ztqPrintf( "b\n" );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "\na 1\nb\n" );
    // Two calls give a count of 2: the empty line put before the first call's text is not counted
    // as output of its own.
    EXPECT_EQ( gZtqPrintTryCount, 2 );
}

// In silent mode print and paint return 0, write to neither screen nor spool, and leave the count
// at 0. The echo still goes to both. It also adds no empty line, although the count is 0.
TEST_F( DisplayTest, SilentModeSuppressesPrintAndPaintButNotEcho )
{
    gZtqSilent = STL_TRUE;
    gZtqPrintTryCount = 0;
    ASSERT_EQ( ztqSpoolBegin( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_CREATE, &mErrorStack ), STL_SUCCESS );

    testing::internal::CaptureStdout();
    EXPECT_EQ( ztqPrintf( "result\n" ), 0 );
    EXPECT_EQ( ztqPaintf( &gZtqErrorPaintAttr, "error\n" ), 0 );
    ztqEchoPrintf( "velSQL> " );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "velSQL> " );
    EXPECT_EQ( gZtqPrintTryCount, 0 );

    ASSERT_EQ( ztqSpoolEnd( NULL, ZTQ_SPOOL_MODE_OFF, &mErrorStack ), STL_SUCCESS );
    // The file was open while "result" and "error" were suppressed, so this shows that silence
    // covers the spool as well as the screen.
    EXPECT_EQ( ReadSpool(), "velSQL> " );
}

TEST_F( DisplayTest, SpoolGetsTheScreenTextWithoutColourCodes )
{
    ztqEnableColoredText();
    // With the count at 0, the empty line must appear before the first counted output. The echo
    // comes first but neither takes the empty line nor counts, so the line lands between the
    // echoed statement and "odd".
    gZtqPrintTryCount = 0;
    ASSERT_EQ( ztqSpoolBegin( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_CREATE, &mErrorStack ), STL_SUCCESS );

    testing::internal::CaptureStdout();
    ztqEchoPrintf( "velSQL> select 1;\n" );
    ztqPaintf( &gZtqRowPaintAttr[1], "%s", "odd" );
    ztqPrintf( "\n" );
    // Goes to the file alone, which is why it is absent from the expected screen text.
    ztqWriteSpoolPrintf( "spool only\n" );
    std::string sScreen = testing::internal::GetCapturedStdout();

    // The empty line stands outside the colour codes. For attribute 7 and colour 6 the codes are
    // \033[7m and \33[22;33m, and \33[0m resets them after "odd". The last newline belongs to the
    // unpainted ztqPrintf.
    EXPECT_EQ( sScreen, "velSQL> select 1;\n\n\033[7m\33[22;33modd\33[0m\n" );
    EXPECT_EQ( ReadSpool(), "velSQL> select 1;\n\nodd\nspool only\n" );
}

// The file must receive all 20001 bytes, the 20000 letters and the newline. Text cut at some
// internal buffer size, or a piece lost between two writes, would make the strings differ.
TEST_F( DisplayTest, SpoolTextLongerThanTheBufferUnitIsWrittenWhole )
{
    std::string sLong( 20000, 'x' );

    ASSERT_EQ( ztqSpoolBegin( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_REPLACE, &mErrorStack ), STL_SUCCESS );
    testing::internal::CaptureStdout();
    ztqPrintf( "%s\n", sLong.c_str() );
    // The screen text is not compared here, but the capture still has to be ended: gtest allows
    // one stdout capture at a time, and the next CaptureStdout would abort.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ( ReadSpool(), sLong + "\n" );
}

TEST_F( DisplayTest, SpoolModesCreateReplaceAppend )
{
    // Create succeeds because SetUp removed the path. It leaves "one" in the file for the three
    // modes tried below.
    ASSERT_EQ( ztqSpoolBegin( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_CREATE, &mErrorStack ), STL_SUCCESS );
    ztqWriteSpoolPrintf( "one\n" );
    ASSERT_EQ( ztqSpoolEnd( NULL, ZTQ_SPOOL_MODE_OFF, &mErrorStack ), STL_SUCCESS );

    /* create on an existing file fails and leaves spooling off */
    EXPECT_EQ( ztqSpoolCommand( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_CREATE, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 1 );
    EXPECT_FALSE( gZtqSpoolOn );
    // Clears the error of the refused create, so the later steps start from an empty stack.
    STL_INIT_ERROR_STACK( &mErrorStack );

    // Append keeps "one" and adds after it, while the replace further down drops both lines and
    // leaves only "three".
    ASSERT_EQ( ztqSpoolCommand( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_APPEND, &mErrorStack ), STL_SUCCESS );
    ztqWriteSpoolPrintf( "two\n" );
    ASSERT_EQ( ztqSpoolCommand( NULL, ZTQ_SPOOL_MODE_OFF, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ReadSpool(), "one\ntwo\n" );

    ASSERT_EQ( ztqSpoolCommand( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_REPLACE, &mErrorStack ), STL_SUCCESS );
    ztqWriteSpoolPrintf( "three\n" );
    ASSERT_EQ( ztqSpoolCommand( NULL, ZTQ_SPOOL_MODE_OFF, &mErrorStack ), STL_SUCCESS );
    EXPECT_EQ( ReadSpool(), "three\n" );

    struct stat sStat;
    ASSERT_EQ( stat( mSpoolPath.c_str(), &sStat ), 0 );
    // The mask drops the file-type bits. What remains must be read and write for the owner and
    // nothing for others, since a spool can hold query results.
    EXPECT_EQ( sStat.st_mode & 0777, 0600u );
}

// Show is asked once before spooling starts and once while it is on. As the whole capture is
// compared, the test also proves that starting and ending a spool through ztqSpoolCommand prints
// nothing on the screen.
TEST_F( DisplayTest, SpoolShowTellsWhetherAndWhere )
{
    testing::internal::CaptureStdout();
    ztqSpoolCommand( NULL, ZTQ_SPOOL_MODE_SHOW, &mErrorStack );
    ztqSpoolCommand( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_CREATE, &mErrorStack );
    ztqSpoolCommand( NULL, ZTQ_SPOOL_MODE_SHOW, &mErrorStack );
    ztqSpoolCommand( NULL, ZTQ_SPOOL_MODE_OFF, &mErrorStack );
    EXPECT_EQ( testing::internal::GetCapturedStdout(),
               "not spooling currently\ncurrently spooling to " + mSpoolPath + "\n" );
}

// Screen output must survive a spool that breaks. "lost" is printed first, then the error line,
// then the notice that spooling ended. Afterwards the on flag is off and the stored path is empty,
// so later output no longer tries the file.
TEST_F( DisplayTest, FailedSpoolWriteEndsSpoolingWithAMessage )
{
    int sSaved;

    ASSERT_EQ( ztqSpoolBegin( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_CREATE, &mErrorStack ), STL_SUCCESS );
    /* A read-only descriptor in place of the spool file makes the write fail. */
    sSaved = gZtqSpoolFileHandle.mFileDesc;
    // Writing to a descriptor opened read-only fails at once, without needing a full disk or
    // special rights.
    gZtqSpoolFileHandle.mFileDesc = open( "/dev/null", O_RDONLY );
    // Nothing refers to the original descriptor after the swap, so it is closed here rather than
    // leaked.
    close( sSaved );

    testing::internal::CaptureStdout();
    ztqPrintf( "lost\n" );
    std::string sOut = testing::internal::GetCapturedStdout();
    EXPECT_FALSE( gZtqSpoolOn );
    EXPECT_EQ( gZtqSpoolFilePath[0], '\0' );
    EXPECT_NE( sOut.find( "lost\nERR-" ), std::string::npos ) << sOut;
    EXPECT_NE( sOut.find( "\ncurrent spooling terminated abnormally\n" ), std::string::npos ) << sOut;
}

/* A warning says so: a script that stops at "ERR-" lines does not stop at it. */
TEST_F( DisplayTest, ErrorStackPrintsNewestFirstAtTheErrorLevelAndWarningsAsWarnings )
{
    // Pushed first, so it is printed last. With NULL as the detail, the line ends after the
    // message text.
    stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_STRING_IS_NOT_NUMBER, NULL, &mErrorStack );
    // "X" fills the place in the message for the variable name, and "detail" is added after a
    // colon, giving: Bind variable "X" not declared: detail.
    stlPushError( STL_ERROR_LEVEL_ABORT, 40002, "detail", &mErrorStack, "X" );
    stlPushError( STL_ERROR_LEVEL_WARNING, 40062, NULL, &mErrorStack, "M3" );

    testing::internal::CaptureStdout();
    ztqPrintErrorStack( &mErrorStack );
    gZtqPrintErrorLevel = 0;
    // Printing does not empty the stack: the same three entries come out again, this time as bare
    // codes because the level is now 0.
    ztqPrintErrorStack( &mErrorStack );
    EXPECT_EQ( testing::internal::GetCapturedStdout(),
               "WARN-HY000(40062): member 'M3' was not reached and took no part\n"
               "ERR-HY000(40002): Bind variable \"X\" not declared: detail\n"
               "ERR-HY000(11074): given string is not number\n"
               "WARN-HY000(40062)\n"
               "ERR-HY000(40002)\n"
               "ERR-HY000(11074)\n" );
}

// With colour on, row entry 0 stays plain and entry 1 gets attribute 7 and colour 6, so alternate
// rows differ. Turning colour off must bring back 0 and -1, the values that add no codes;
// otherwise text printed later would still be painted.
TEST_F( DisplayTest, ColourAttributesByTable )
{
    ztqEnableColoredText();
    EXPECT_EQ( gZtqRowPaintAttr[0].mAttr, 0 );
    EXPECT_EQ( gZtqRowPaintAttr[0].mForeColor, -1 );
    EXPECT_EQ( gZtqRowPaintAttr[1].mAttr, 7 );
    EXPECT_EQ( gZtqRowPaintAttr[1].mForeColor, 6 );
    EXPECT_EQ( gZtqHeaderPaintAttr.mAttr, 1 );
    EXPECT_EQ( gZtqErrorPaintAttr.mForeColor, 7 );
    ztqDisableColoredText();
    EXPECT_EQ( gZtqRowPaintAttr[1].mAttr, 0 );
    EXPECT_EQ( gZtqRowPaintAttr[1].mForeColor, -1 );
    EXPECT_EQ( gZtqErrorPaintAttr.mForeColor, -1 );
}

/* ------------------------------------------------------------ formatting */

TEST_F( DisplayTest, CellTextWidthAndLinesOfOneValue )
{
    // One value with the NUMSIZE in force and the cell it must give. mWidth is the widest line in
    // screen cells, not bytes, and mLines counts the lines that newlines in the value produce.
    struct Case
    {
        stlInt16     mType;
        const char * mValue;
        stlInt32     mNumSize;
        const char * mCell;
        stlInt32     mWidth;
        stlInt32     mLines;
    };
    // Widths can be traced by hand: "a\tb" is 1 + 4 + 1 = 6, a tab counting four cells.
    // "ab\nabcdef\nx" has lines of 2, 6 and 1 cells, so 6 wide and 3 lines. Empty text still takes
    // one cell, and a final newline opens a second line. A Hangul syllable is three bytes but two
    // cells.
    const Case sCases[] =
    {
        { SQL_VARCHAR, NULL,             20, "null",        4, 1 },
        { SQL_INTEGER, NULL,             20, "null",        4, 1 },
        { SQL_VARCHAR, "abc",            20, "abc",         3, 1 },
        { SQL_VARCHAR, "a\tb",           20, "a\tb",        6, 1 },
        { SQL_VARCHAR, "ab\nabcdef\nx",  20, "ab\nabcdef\nx", 6, 3 },
        { SQL_VARCHAR, "\xED\x95\x9C",   20, "\xED\x95\x9C", 2, 1 },
        { SQL_VARCHAR, "",               20, "",            1, 1 },
        { SQL_VARCHAR, "ab\xED\x95\x9C", 20, "ab\xED\x95\x9C", 4, 1 },
        { SQL_VARCHAR, "abc\x7F",        20, "abc\x7F",     4, 1 },
        { SQL_VARCHAR, "abc\n",          20, "abc\n",       3, 2 },
        { SQL_INTEGER, "12345",          20, "12345",       5, 1 },
        { SQL_INTEGER, "123456",         5,  "1E+5",        4, 1 },
        { SQL_INTEGER, "123456",         3,  "###",         3, 1 },
        { SQL_DOUBLE,  "1.25",           20, "1.25",        4, 1 },
        { SQL_DECIMAL, "-12.5",          3,  "###",         3, 1 },
        { SQL_DECIMAL, "-12.5",          5,  "-12.5",       5, 1 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mValue == NULL ? "NULL" : sCase.mValue );
        // AddColumn appends, so without this the second case would have two columns while its row
        // holds one value.
        mColumns.clear();
        // Must be set before Format, since the limit acts while the cell is made. 123456 does not
        // fit 5 characters and becomes "1E+5"; with 3 not even that fits, so the cell is filled
        // with "###". "-12.5" has exactly 5 characters and passes at 5.
        gZtqNumSize = sCase.mNumSize;
        AddColumn( "C", sCase.mType, sCase.mValue );
        Format( { { sCase.mValue } } );
        ztqRowBufferColumn * sEntry = &mRowBuffer->mColumns[0];
        // The cell keeps the tab as one character; it turns into blanks when the row is printed.
        EXPECT_STREQ( sEntry->mCells[0], sCase.mCell );
        EXPECT_EQ( sEntry->mDisplayWidth, sCase.mWidth );
        EXPECT_EQ( sEntry->mPageLines, sCase.mLines );
    }
}

TEST_F( DisplayTest, DriverLengthBeyondTheBufferIsCutAtTheBuffer )
{
    AddColumn( "C", SQL_VARCHAR, "", 8 );
    // Called without rows just to get the value buffer. Format would set the indicator to the true
    // text length, and this test needs a false one, so the row is built by hand below.
    Format( {} );
    ztqRowBuffer * sBuffer = NULL;
    ASSERT_EQ( ztqAllocRowBuffer( &sBuffer, 1, 1, mColumns.data(), &mRegion, &mErrorStack ), STL_SUCCESS );
    // Copies seven letters and the terminator, 8 bytes into a buffer of 9.
    memcpy( mColumns[0].mValueBuf, "abcdefg", 8 );
    mColumns[0].mIndicator = 1000000;  /* truncated: longer than the buffer */
    ASSERT_EQ( ztqMakeRowString( sBuffer, 0, mColumns.data(), STL_TRUE, &mErrorStack ), STL_SUCCESS );
    // Had the indicator been taken as the length, the formatter would have read far past the 9
    // bytes. The text in the buffer decides instead.
    EXPECT_STREQ( sBuffer->mColumns[0].mCells[0], "abcdefg" );
}

TEST_F( DisplayTest, ValueCutInsideACharacterKeepsWholeCharacters )
{
    // A value whose last character was cut by the driver's buffer. mCell is what must remain once
    // the incomplete bytes at the end are dropped, and mWidth is its width in cells.
    struct Case
    {
        const char *      mLabel;
        dtlCharacterSetID mCharSet;
        std::string       mCut;      /* what the driver left in the buffer, terminated after it */
        const char *      mCell;
        stlInt32          mWidth;
    };
    // In the first case five bytes hold one whole three-byte character and two bytes of the next,
    // so three bytes and two cells remain. The GB18030 cases cut a four-byte character after one,
    // two and three bytes; each leaves "a" and a two-byte character, 1 + 2 = 3 cells. The last
    // case has all four bytes and loses nothing.
    const Case sCases[] =
    {
        { "utf-8",                  DTL_UTF8,    "\xED\x95\x9C\xEA\xB8",         "\xED\x95\x9C",         2 },
        { "uhc",                    DTL_UHC,     "\xC7\xD1\xB1",                 "\xC7\xD1",             2 },
        { "gb18030 two bytes",      DTL_GB18030, "\xB0\xA1\xB0",                 "\xB0\xA1",             2 },
        { "gb18030 four bytes, 1",  DTL_GB18030, "a\xB0\xA1\x95",                "a\xB0\xA1",            3 },
        { "gb18030 four bytes, 2",  DTL_GB18030, "a\xB0\xA1\x95\x32",            "a\xB0\xA1",            3 },
        { "gb18030 four bytes, 3",  DTL_GB18030, "a\xB0\xA1\x95\x32\x82",        "a\xB0\xA1",            3 },
        { "gb18030 whole four",     DTL_GB18030, "a\x95\x32\x82\x36",            "a\x95\x32\x82\x36",    3 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mLabel );
        // The set decides where a character ends, so it must match the bytes before the row is
        // made.
        gZtqCharacterSet = sCase.mCharSet;
        mColumns.clear();
        // The buffer size equals the cut text exactly, so the value ends at the end of its buffer
        // as a truncated fetch would.
        AddColumn( "C", SQL_VARCHAR, "", (stlInt64)sCase.mCut.size() );
        Format( {} );
        ztqRowBuffer * sBuffer = NULL;
        ASSERT_EQ( ztqAllocRowBuffer( &sBuffer, 1, 1, mColumns.data(), &mRegion, &mErrorStack ), STL_SUCCESS );
        memcpy( mColumns[0].mValueBuf, sCase.mCut.c_str(), sCase.mCut.size() + 1 );
        mColumns[0].mIndicator = (SQLLEN)sCase.mCut.size() + 1;  /* longer than what the buffer kept */
        ASSERT_EQ( ztqMakeRowString( sBuffer, 0, mColumns.data(), STL_TRUE, &mErrorStack ), STL_SUCCESS );
        EXPECT_STREQ( sBuffer->mColumns[0].mCells[0], sCase.mCell );
        EXPECT_EQ( sBuffer->mColumns[0].mDisplayWidth, sCase.mWidth );
        // Dropping a half character is normal for a truncated value and leaves no error, in
        // contrast to a bad byte inside a complete value.
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
    }
}

TEST_F( DisplayTest, InvalidCharacterFailsTheFormatting )
{
    AddColumn( "C", SQL_VARCHAR, "", 8 );
    Format( {} );
    ztqRowBuffer * sBuffer = NULL;
    ASSERT_EQ( ztqAllocRowBuffer( &sBuffer, 1, 1, mColumns.data(), &mRegion, &mErrorStack ), STL_SUCCESS );
    // The literal is split because b is a hex digit: written in one piece, the escape would take
    // it in and no longer mean the byte FF. That byte can never occur in UTF-8.
    strcpy( mColumns[0].mValueBuf, "a\xFF" "b" );
    // The length 3 is the whole value, so the bad byte cannot pass as the tail of a cut character
    // and the formatting has to fail.
    mColumns[0].mIndicator = 3;
    EXPECT_EQ( ztqMakeRowString( sBuffer, 0, mColumns.data(), STL_TRUE, &mErrorStack ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), 12121 );
}

TEST_F( DisplayTest, DatetimesAndIntervalsRenderWithTheDisplayFormats )
{
    // One datetime value and its text. mOwnDriver is put into gZtqTavoro for the case, and
    // mLeading and mFraction are the digits of an interval's first field and of its fraction.
    struct Case
    {
        const char * mLabel;
        stlInt16     mType;
        stlInt32     mKind;
        stlBool      mOwnDriver;
        stlInt32     mLeading;
        stlInt16     mFraction;
        const char * mText;
    };
    // The last member is in nanoseconds: 123456000 prints as .123456. With kind 17 the same value
    // prints without a fraction.
    SQL_TIMESTAMP_STRUCT    sTimestamp = { 2024, 2, 29, 1, 2, 3, 123456000 };
    // The standard time struct has no fraction member, so the "time, foreign" case can show
    // nothing but .000000.
    SQL_TIME_STRUCT         sTime = { 12, 34, 56 };
    // Both parts of the offset carry the sign, -5 and -30, and the text shows it once, as -05:30.
    SQL_TIME_TZ_STRUCT      sTimeTz = { 12, 34, 56, 500000000, -5, -30 };
    SQL_TIMESTAMP_TZ_STRUCT sTimestampTz = { 2024, 2, 29, 1, 2, 3, 0, 9, 0 };
    SQL_INTERVAL_STRUCT     sYearMonth;
    SQL_INTERVAL_STRUCT     sDaySecond;
    // sValues, sSizes and sCases run in parallel and are read with the same index, nine entries
    // each. A case added to one must be added at the same place in the others. "time, own" is
    // paired with sTimeTz: with the flag on, a plain time shows the fraction of that struct,
    // .500000, and no offset.
    const void            * sValues[] = { &sTimestamp, &sTimestamp, &sTimestamp, &sTime, &sTimeTz, &sTimeTz,
                                          &sTimestampTz, &sYearMonth, &sDaySecond };
    const size_t            sSizes[] = { sizeof( sTimestamp ), sizeof( sTimestamp ), sizeof( sTimestamp ),
                                         sizeof( sTime ), sizeof( sTimeTz ), sizeof( sTimeTz ),
                                         sizeof( sTimestampTz ), sizeof( sYearMonth ), sizeof( sDaySecond ) };
    const Case sCases[] =
    {
        { "timestamp",         SQL_TYPE_TIMESTAMP, 19, STL_FALSE, 0, 0, "2024-02-29 01:02:03.123456" },
        { "timestamp as DATE", SQL_TYPE_TIMESTAMP, 17, STL_FALSE, 0, 0, "2024-02-29 01:02:03" },
        { "date",              SQL_TYPE_DATE,      17, STL_FALSE, 0, 0, "2024-02-29 01:02:03" },
        { "time, foreign",     SQL_TYPE_TIME,      25, STL_FALSE, 0, 0, "12:34:56.000000" },
        { "time, own",         SQL_TYPE_TIME,      25, STL_TRUE,  0, 0, "12:34:56.500000" },
        { "time tz",           SQL_TIME_TZ,        25, STL_TRUE,  0, 0, "12:34:56.500000 -05:30" },
        { "timestamp tz",      SQL_TIMESTAMP_TZ,   25, STL_TRUE,  0, 0, "2024-02-29 01:02:03.000000 +09:00" },
        { "year to month",     SQL_INTERVAL_YEAR_TO_MONTH, 25, STL_FALSE, 2, 0, "-01-02" },
        { "day to second",     SQL_INTERVAL_DAY_TO_SECOND, 25, STL_FALSE, 2, 3, "+01 02:03:04.500" },
    };
    // SetUp does not keep this flag, and the loop changes it for each case, so it is saved here.
    stlBool sTavoro = gZtqTavoro;

    memset( &sYearMonth, 0, sizeof( sYearMonth ) );
    sYearMonth.interval_type = SQL_IS_YEAR_TO_MONTH;
    // SQL_TRUE in interval_sign means negative, which gives the minus in "-01-02"; the year and
    // month themselves are stored without a sign.
    sYearMonth.interval_sign = SQL_TRUE;
    sYearMonth.intval.year_month.year = 1;
    sYearMonth.intval.year_month.month = 2;
    memset( &sDaySecond, 0, sizeof( sDaySecond ) );
    sDaySecond.interval_type = SQL_IS_DAY_TO_SECOND;
    sDaySecond.interval_sign = SQL_FALSE;
    sDaySecond.intval.day_second.day = 1;
    sDaySecond.intval.day_second.hour = 2;
    sDaySecond.intval.day_second.minute = 3;
    sDaySecond.intval.day_second.second = 4;
    sDaySecond.intval.day_second.fraction = 500000000;     /* nanoseconds, as a driver fills it */

    for( size_t i = 0; i < sizeof( sCases ) / sizeof( sCases[0] ); i++ )
    {
        const Case    & sCase = sCases[i];
        ztqTargetColumn sColumn;
        stlChar         sText[ZTQ_DATETIME_STRING_SIZE + 1];
        stlInt64        sLength = -1;
        stlChar         sBuffer[64];

        SCOPED_TRACE( sCase.mLabel );
        memset( &sColumn, 0, sizeof( sColumn ) );
        // The struct's bytes go into a character buffer because that is how a fetched value
        // reaches the formatter, which picks the struct by type. The 64 bytes must hold the
        // largest struct in sValues.
        memcpy( sBuffer, sValues[i], sSizes[i] );
        sColumn.mSqlType = sCase.mType;
        sColumn.mDateTimeKind = sCase.mKind;
        sColumn.mLeadingPrecision = sCase.mLeading;
        sColumn.mSecondPrecision = sCase.mFraction;
        sColumn.mValueBuf = sBuffer;
        sColumn.mBufferSize = sizeof( sBuffer ) - 1;
        gZtqTavoro = sCase.mOwnDriver;
        ASSERT_EQ( ztqMakeColFormatString( &sColumn, sText, &sLength, &mErrorStack ), STL_SUCCESS )
            << stlGetLastErrorMessage( &mErrorStack );
        EXPECT_STREQ( sText, sCase.mText );
        // The length reported is that of the text without its terminator. Starting from -1 makes a
        // length that was never set show up.
        EXPECT_EQ( sLength, (stlInt64)strlen( sCase.mText ) );
    }
    gZtqTavoro = sTavoro;
}

/* A driver fills the interval struct's fraction in nanoseconds. */
TEST_F( DisplayTest, DayTimeIntervalFractionsAreNanoseconds )
{
    struct Case
    {
        stlInt16     mType;
        stlBool      mNegative;
        SQLUINTEGER  mDay;
        SQLUINTEGER  mHour;
        SQLUINTEGER  mMinute;
        SQLUINTEGER  mSecond;
        SQLUINTEGER  mFraction;
        stlInt32     mLeading;
        stlInt16     mPrecision;
        const char * mText;
    };
    // The fraction is scaled to mPrecision digits: 123000 nanoseconds are 123 microseconds, so six
    // digits give .000123, and 250000000 with two digits gives .25. Precision 0 drops the point as
    // well. mLeading pads the day, so day 1 with 3 becomes 001. Types without a day or hour still
    // print those fields as zeros.
    const Case sCases[] =
    {
        { SQL_INTERVAL_DAY_TO_SECOND,    STL_FALSE, 0, 0, 0, 0, 123000,    2, 6, "+00 00:00:00.000123" },
        { SQL_INTERVAL_DAY_TO_SECOND,    STL_FALSE, 3, 4, 5, 6, 500000000, 2, 1, "+03 04:05:06.5" },
        { SQL_INTERVAL_DAY_TO_SECOND,    STL_FALSE, 3, 4, 5, 6, 500000000, 2, 6, "+03 04:05:06.500000" },
        { SQL_INTERVAL_DAY_TO_SECOND,    STL_TRUE,  1, 0, 0, 0, 999999000, 3, 6, "-001 00:00:00.999999" },
        { SQL_INTERVAL_SECOND,           STL_FALSE, 0, 0, 0, 7, 250000000, 2, 2, "+00 00:00:07.25" },
        { SQL_INTERVAL_MINUTE_TO_SECOND, STL_FALSE, 0, 0, 1, 2, 1000,      2, 6, "+00 00:01:02.000001" },
        { SQL_INTERVAL_HOUR_TO_SECOND,   STL_FALSE, 0, 5, 0, 0, 0,         2, 0, "+00 05:00:00" },
    };

    for( const Case & sCase : sCases )
    {
        SQL_INTERVAL_STRUCT sInterval;
        ztqTargetColumn     sColumn;
        stlChar             sText[ZTQ_DATETIME_STRING_SIZE + 1];
        stlInt64            sLength = -1;

        SCOPED_TRACE( sCase.mText );
        memset( &sInterval, 0, sizeof( sInterval ) );
        // The struct says day to second in every case, while the column's mSqlType varies; the
        // text keeps its full day and time form for each of these types.
        sInterval.interval_type = SQL_IS_DAY_TO_SECOND;
        sInterval.interval_sign = sCase.mNegative ? SQL_TRUE : SQL_FALSE;
        sInterval.intval.day_second.day = sCase.mDay;
        sInterval.intval.day_second.hour = sCase.mHour;
        sInterval.intval.day_second.minute = sCase.mMinute;
        sInterval.intval.day_second.second = sCase.mSecond;
        sInterval.intval.day_second.fraction = sCase.mFraction;
        memset( &sColumn, 0, sizeof( sColumn ) );
        sColumn.mSqlType = sCase.mType;
        sColumn.mDateTimeKind = ZTQ_DATETIME_KIND_NONE;
        sColumn.mLeadingPrecision = sCase.mLeading;
        sColumn.mSecondPrecision = sCase.mPrecision;
        sColumn.mValueBuf = (stlChar *)&sInterval;
        sColumn.mBufferSize = sizeof( sInterval );
        ASSERT_EQ( ztqMakeColFormatString( &sColumn, sText, &sLength, &mErrorStack ), STL_SUCCESS )
            << stlGetLastErrorMessage( &mErrorStack );
        EXPECT_STREQ( sText, sCase.mText );
    }
}

/* COLSIZE stands in for a size the driver does not know; the cell still holds "null". */
TEST_F( DisplayTest, UnknownSizeUnderASmallColsizeStillShowsNull )
{
    // COLSIZE is not among the settings SetUp saves, so it is put back at the end of the test.
    stlInt32 sColSize = gZtqColSize;

    // Two is less than the four characters of "null", so a buffer sized by COLSIZE alone could not
    // hold the word.
    gZtqColSize = 2;
    // Three sizes that tell nothing usable: no total, zero, and one above the largest column size
    // allowed.
    for( stlInt64 sDisplaySize : { (stlInt64)SQL_NO_TOTAL, (stlInt64)0, (stlInt64)ZTQ_MAX_COL_SIZE + 1 } )
    {
        ztqTargetColumn sProbe;

        SCOPED_TRACE( sDisplaySize );
        memset( &sProbe, 0, sizeof( sProbe ) );
        sProbe.mSqlType = SQL_VARBINARY;
        mColumns.clear();
        AddColumn( "B", SQL_VARBINARY, "", ztqGetColumnBufferSize( &sProbe, sDisplaySize, SQL_CLU_OCTETS, "" ) );
        // The second row checks that the room made for "null" also lets a real four-character
        // value through under COLSIZE 2.
        Format( { { NULL }, { "0102" } } );
        EXPECT_STREQ( mRowBuffer->mColumns[0].mCells[0], "null" );
        EXPECT_STREQ( mRowBuffer->mColumns[0].mCells[1], "0102" );
    }
    gZtqColSize = sColSize;
}

/* A size in characters takes room for the longest character of the client set. */
TEST_F( DisplayTest, TextSizedInCharactersKeepsEveryCharacter )
{
    struct Case
    {
        stlInt16     mType;
        stlInt64     mDisplaySize;
        const char * mValue;
        stlInt32     mWidth;
    };
    const Case sCases[] =
    {
        { SQL_VARCHAR,  3, "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4",  6 },   /* three Hangul syllables */
        { SQL_CHAR,     3, "a\xF0\x9F\x98\x80" "b",                     4 },   /* an emoji between letters */
        { SQL_WVARCHAR, 2, "\xF0\x9F\x98\x80\xF0\x9F\x98\x81",       4 },
    };
    stlInt32 sColSize = gZtqColSize;

    // A COLSIZE of 1 makes a mistake visible: if the size were taken from it instead of from
    // mDisplaySize, the values below would be cut.
    gZtqColSize = 1;
    for( const Case & sCase : sCases )
    {
        ztqTargetColumn sProbe;

        SCOPED_TRACE( sCase.mValue );
        memset( &sProbe, 0, sizeof( sProbe ) );
        sProbe.mSqlType = sCase.mType;
        mColumns.clear();
        // The size is given in characters, not octets. Three Hangul syllables need 9 bytes, so a
        // buffer of 3 bytes would keep just the first one. Two emoji need 8 bytes and take 4
        // cells.
        AddColumn( "C", sCase.mType, "",
                   ztqGetColumnBufferSize( &sProbe, sCase.mDisplaySize, SQL_CLU_CHARACTERS, "" ) );
        Format( { { sCase.mValue } } );
        EXPECT_STREQ( mRowBuffer->mColumns[0].mCells[0], sCase.mValue );
        EXPECT_EQ( mRowBuffer->mColumns[0].mDisplayWidth, sCase.mWidth );
    }
    gZtqColSize = sColSize;
}

// For numbers, datetimes and intervals the size follows the type: 12 and 21 both give 51 for
// integers, and 17 and 21 both give 561 for timestamps. Text follows its buffer, one more than the
// size passed, so 41 gives 42.
TEST_F( DisplayTest, CellSizeByType )
{
    EXPECT_EQ( ztqGetCellSize( SQL_INTEGER, 12 ), 51 );
    EXPECT_EQ( ztqGetCellSize( SQL_BIGINT, 21 ), 51 );
    EXPECT_EQ( ztqGetCellSize( SQL_TYPE_TIMESTAMP, 17 ), 561 );
    EXPECT_EQ( ztqGetCellSize( SQL_TIMESTAMP_TZ, 21 ), 561 );
    EXPECT_EQ( ztqGetCellSize( SQL_INTERVAL_YEAR_TO_MONTH, 29 ), 11 );
    EXPECT_EQ( ztqGetCellSize( SQL_INTERVAL_DAY_TO_SECOND, 29 ), 24 );
    EXPECT_EQ( ztqGetCellSize( SQL_VARCHAR, 41 ), 42 );
}

/* ------------------------------------------------------------ table layout */

TEST_F( DisplayTest, HeaderDashesAndAlignment )
{
    AddColumn( "ID", SQL_INTEGER, NULL );
    AddColumn( "NAME", SQL_VARCHAR, NULL );
    // A column is as wide as its name or its widest value: ID is max( 2, 1, 3 ) = 3 and NAME is
    // max( 4, 5, 4 ) = 5. The NULL counts as the four letters "null" and is padded to 5, so the
    // last line ends in a blank.
    Format( { { "1", "alpha" }, { "100", NULL } } );
    EXPECT_EQ( PrintTable(),
               " ID NAME \n"
               "--- -----\n"
               "  1 alpha\n"
               "100 null \n" );
}

// A row takes as many screen lines as its tallest cell. On the second line B and N have no text
// left but still fill their cells, so "yy" is followed by four blanks: two separators and two
// empty one-cell columns.
TEST_F( DisplayTest, EmbeddedNewlinePadsTheOtherColumns )
{
    AddColumn( "A", SQL_VARCHAR, NULL );
    AddColumn( "B", SQL_VARCHAR, NULL );
    AddColumn( "N", SQL_INTEGER, NULL );
    Format( { { "x\nyy", "b", "7" } } );
    EXPECT_EQ( PrintTable(),
               "A  B N\n"
               "-- - -\n"
               "x  b 7\n"
               "yy    \n" );
}

// Empty text counts as one cell wide, so the row prints as a single blank. This keeps it visible
// as a row between the dashes and "z".
TEST_F( DisplayTest, EmptyTextStillPrintsItsRow )
{
    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "" }, { "z" } } );
    EXPECT_EQ( PrintTable(),
               "A\n"
               "-\n"
               " \n"
               "z\n" );
}

// Two columns need 4 + 1 + 4 = 9 cells and fit 10, while a third would need 14 and so starts a new
// group. The headers of all groups come first, then each row is printed group by group.
TEST_F( DisplayTest, ColumnsBeyondLineSizeFormGroupsEachWithItsHeader )
{
    gZtqLineSize = 10;
    AddColumn( "AAAA", SQL_VARCHAR, NULL );
    AddColumn( "BBBB", SQL_VARCHAR, NULL );
    AddColumn( "CCCC", SQL_VARCHAR, NULL );
    Format( { { "a", "b", "c" } } );
    EXPECT_EQ( PrintTable(),
               "AAAA BBBB\n"
               "---- ----\n"
               "CCCC\n"
               "----\n"
               "a    b   \n"
               "c   \n" );
}

// A value of 10 cells is held to LINESIZE, so its column gets 4 dashes and breaks into 4 + 4 + 2,
// the last piece padded to 4. No room is left beside it, so even the one-cell column B forms its
// own group.
TEST_F( DisplayTest, ValueWiderThanLineSizeIsAloneAndWraps )
{
    gZtqLineSize = 4;
    AddColumn( "A", SQL_VARCHAR, NULL );
    AddColumn( "B", SQL_VARCHAR, NULL );
    Format( { { "abcdefghij", "b" } } );
    EXPECT_EQ( PrintTable(),
               "A   \n"
               "----\n"
               "B\n"
               "-\n"
               "abcd\nefgh\nij  \n"
               "b\n" );
}

TEST_F( DisplayTest, TabNearTheEndOfTheLineIsSplit )
{
    gZtqLineSize = 6;
    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "abcd\tef" } } );
    /* width 4 + 4 + 2 = 10 > 6: the tab gives 2 blanks, a newline, then 2 more */
    EXPECT_EQ( PrintTable(),
               "A     \n"
               "------\n"
               "abcd  \n  ef  \n" );
}

// The tab is a fixed four cells and not a jump to the next tab stop, so the width is 1 + 4 + 1 = 6
// wherever the tab stands.
TEST_F( DisplayTest, TabWithinTheLineIsFourBlanks )
{
    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "a\tb" } } );
    EXPECT_EQ( PrintTable(),
               "A     \n"
               "------\n"
               "a    b\n" );
}

// Each name is right-aligned in 24 cells and followed by " # " and the value, and an empty line
// closes each row. PrintTable still calls ztqPrintTableHeader, which must print nothing in this
// mode.
TEST_F( DisplayTest, VerticalModePrintsOneLinePerColumn )
{
    gZtqVerticalColumnHeaderOrder = STL_TRUE;
    AddColumn( "ID", SQL_INTEGER, NULL );
    AddColumn( "NAME", SQL_VARCHAR, NULL );
    Format( { { "1", "alpha" }, { "2", NULL } } );
    EXPECT_EQ( PrintTable(),
               "                      ID # 1\n"
               "                    NAME # alpha\n"
               "\n"
               "                      ID # 2\n"
               "                    NAME # null\n"
               "\n" );
}

// The header and its dashes are painted as one piece, and so is the second row with its newline.
// The reset code therefore comes after the newline, and the first row carries no codes at all.
TEST_F( DisplayTest, OddRowsArePaintedWhenColourIsOn )
{
    ztqEnableColoredText();
    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "x" }, { "y" } } );
    EXPECT_EQ( PrintTable(),
               "\033[1mA\n-\n\33[0m"
               "x\n"
               "\033[7m\33[22;33my\n\33[0m" );
}

TEST_F( DisplayTest, HelpTextStartsAndEndsAsListed )
{
    testing::internal::CaptureStdout();
    ztqPrintCommandHelp();
    std::string sHelp = testing::internal::GetCapturedStdout();
    // rfind with position 0 can match just at the start, so this checks how the help begins
    // without searching the rest.
    EXPECT_EQ( sHelp.rfind( "\\help                     \n\\q[uit]                   \n", 0 ), 0u );
    EXPECT_NE( sHelp.find( "\\set linesize     {n}      0 < n <= 10000\n" ), std::string::npos );
    EXPECT_NE( sHelp.find( "\\set ddlsize      {n}      0 < n <= 10485760\n" ), std::string::npos );
    EXPECT_NE( sHelp.find( "\\\\                               Executes the most recent history entry \n" ),
               std::string::npos );
    std::string sLast = "\\connect         userid password [as {sysdba|admin}]      \n";
    // Compares the tail of the text, so a command added after \connect makes this fail until the
    // expected last line is changed.
    EXPECT_EQ( sHelp.substr( sHelp.size() - sLast.size() ), sLast );
}

/* The named statements are listed, and each form listed is one the command language takes. */
TEST_F( DisplayTest, HelpListsWorkingFormsOfTheStatementCommands )
{
    // mLine must match the help to the last blank, and mTyped is the same form with its
    // placeholders filled in. A form that is renamed in the help or in the grammar alone breaks
    // one of the two checks.
    const struct
    {
        const char * mLine;
        const char * mTyped;
    } sCases[] = {
        { "\\dynamic sql     {:host_var_name}               \n", "\\dynamic sql :v" },
        { "\\alloc           {stmt_name}                    \n", "\\alloc s1" },
        { "\\use             {stmt_name} PREPARE SQL {sql string} \n", "\\use s1 PREPARE SQL select 1 from dual" },
        { "\\use             {stmt_name} EXEC SQL {sql string} \n", "\\use s1 EXEC SQL select 1 from dual" },
        { "\\use             {stmt_name} EXEC               \n", "\\use s1 EXEC" },
        { "\\free            {stmt_name}                    \n", "\\free s1" },
    };

    testing::internal::CaptureStdout();
    ztqPrintCommandHelp();
    std::string sHelp = testing::internal::GetCapturedStdout();
    for( const auto & sCase : sCases )
    {
        EXPECT_NE( sHelp.find( sCase.mLine ), std::string::npos ) << sCase.mLine;
        // The parser takes a writable buffer, and mTyped points at a literal, which must not be
        // written to.
        std::string sTyped = sCase.mTyped;
        ztqCmdTree * sTree = NULL;
        EXPECT_EQ( ztqCmdParseIt( sTyped.data(), &mRegion, &sTree, &mErrorStack ), STL_SUCCESS ) << sCase.mTyped;
        // An error from one form must not be carried into the parse of the next.
        STL_INIT_ERROR_STACK( &mErrorStack );
    }
}

/* ------------------------------------------------------ the output buffer */

TEST_F( DisplayTest, PendingRowsAreWrittenBeforeAnyOtherOutput )
{
    // Rows are gathered in an output buffer, and this page is printed again for each follower. No
    // ztqFlushOutput is called in the loop, so the rows reach the screen before "after" just
    // because the follower writes them out first.
    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "x" }, { "y" } } );

    /* each of the other output functions must follow the rows, not overtake them */
    const std::vector<std::pair<const char *, std::function<void()>>> sFollowers =
    {
        { "print", [] { ztqPrintf( "after\n" ); } },
        { "paint", [] { ztqPaintf( &gZtqErrorPaintAttr, "after\n" ); } },
        { "echo", [] { ztqEchoPrintf( "after\n" ); } },
        { "error", [] {
              // A stack of its own, left empty, makes ztqPrintErrorStack add no text, so the
              // expected output is the same as for the other followers.
              stlErrorStack sStack;
              STL_INIT_ERROR_STACK( &sStack );
              ztqPrintErrorStack( &sStack );
              ztqPrintf( "after\n" );
          } },
    };
    for( const auto & sFollower : sFollowers )
    {
        testing::internal::CaptureStdout();
        ztqPrintTableHeader( mRowBuffer, mColumns.data() );
        for( stlInt32 r = 0; r < mRowCount; r++ )
        {
            ASSERT_EQ( ztqPrintRowString( mRowBuffer, mColumns.data(), r, &mRegion, &mErrorStack ), STL_SUCCESS );
        }
        sFollower.second();
        EXPECT_EQ( testing::internal::GetCapturedStdout(), "A\n-\nx\ny\nafter\n" ) << sFollower.first;
    }
}

TEST_F( DisplayTest, SilentOutputAfterPendingRowsStillWritesTheRows )
{
    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "x" } } );

    testing::internal::CaptureStdout();
    ztqPrintTableHeader( mRowBuffer, mColumns.data() );
    ASSERT_EQ( ztqPrintRowString( mRowBuffer, mColumns.data(), 0, &mRegion, &mErrorStack ), STL_SUCCESS );
    // Silence begins after the rows were accepted. The next ztqPrintf drops its own text but must
    // still write the waiting rows, or they would be lost or appear late.
    gZtqSilent = STL_TRUE;
    ztqPrintf( "hidden\n" );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "A\n-\nx\n" );
}

/* The gathered sequences must be those the layer's painted printf writes. */
TEST_F( DisplayTest, GatheredPaintMatchesTheLayersPaintf )
{
    // Besides ordinary pairs such as 7 with 6, the list holds unusual colours, among them 14, 15
    // and -5, and some background values. No codes are written down as expected: whatever
    // stlPaintf prints for an attribute is what the buffered path must produce.
    const stlPaintAttr sAttrs[] =
    {
        { 0, STL_PAINT_COLOR_NONE, 0 }, { 7, 6, 0 }, { 1, STL_PAINT_COLOR_NONE, 0 }, { 0, 7, 0 },
        { 0, 0, 0 }, { 0, 14, 0 }, { 0, STL_PAINT_COLOR_NONE, 41 }, { 4, 3, 44 },
        { 0, 15, 0 }, { 0, -5, 0 }
    };

    for( const stlPaintAttr & sAttr : sAttrs )
    {
        testing::internal::CaptureStdout();
        stlPaintf( &sAttr, "%s", "cell \n" );
        std::string sLayer = testing::internal::GetCapturedStdout();

        testing::internal::CaptureStdout();
        ztqPaintText( &sAttr, "cell \n" );
        // ztqPaintText only gathers, so without this call the text could still be waiting when the
        // capture is read.
        ztqFlushOutput();
        EXPECT_EQ( testing::internal::GetCapturedStdout(), sLayer )
            << sAttr.mAttr << "/" << sAttr.mForeColor << "/" << sAttr.mBackColor;
    }
}

/* Pages larger than the buffer and a value larger than the buffer come out whole and in order. */
TEST_F( DisplayTest, OutputBeyondTheBufferSizeIsWrittenWholeAndInOrder )
{
    // The 3000 short rows and the long one are each padded to 9000 cells and a newline, about 27
    // million bytes in all, so the page passes through the buffer in many pieces.
    const stlInt32 sRows = 3000;
    std::string    sBig( ZTQ_OUTPUT_BUFFER_SIZE + 100, 'b' );
    std::string    sExpected;
    std::vector<std::string>                sTexts;
    std::vector<std::vector<const char *>>  sPage;

    // Lets the 9000-cell column stand on one line; with the usual 80 every row would wrap.
    gZtqLineSize = 10000;
    AddColumn( "V", SQL_VARCHAR, NULL, ZTQ_OUTPUT_BUFFER_SIZE * 2 );
    sTexts.reserve( sRows + 1 );
    for( stlInt32 r = 0; r < sRows; r++ )
    {
        sTexts.push_back( "row" + std::to_string( r ) + std::string( 20, 'x' ) );
    }
    // This one long value sets the column width to 9000, and so the padding of all the short rows
    // before it.
    sTexts.push_back( sBig.substr( 0, 9000 ) );
    for( const std::string & sText : sTexts )
    {
        // The page holds pointers into sTexts, so sTexts has to be complete before this loop and
        // unchanged until Format has copied the values.
        sPage.push_back( { sText.c_str() } );
    }
    Format( sPage );

    sExpected = "V" + std::string( 8999, ' ' ) + "\n" + std::string( 9000, '-' ) + "\n";
    for( const std::string & sText : sTexts )
    {
        sExpected += sText + std::string( 9000 - sText.size(), ' ' ) + "\n";
    }
    EXPECT_EQ( PrintTable(), sExpected );

    /* one painted piece larger than the whole buffer */
    testing::internal::CaptureStdout();
    ztqPrintf( "<" );
    ztqPaintText( NULL, "head " );
    // Arrives while "head " is still waiting and cannot fit the buffer, so the waiting text must
    // go out first and then all of this one.
    ztqPaintText( NULL, sBig.c_str() );
    ztqPrintf( ">" );
    EXPECT_EQ( testing::internal::GetCapturedStdout(), "<head " + sBig + ">" );
}

/* A spool on the file standard output goes to keeps the order of the unbuffered tool. */
TEST_F( DisplayTest, SpoolOnTheScreenFileInterleavesAsBefore )
{
    // Keeps the real standard output so that it can be put back before the results are checked.
    int sSaved = dup( 1 );
    int sFd;

    AddColumn( "A", SQL_VARCHAR, NULL );
    Format( { { "x" }, { "y" } } );

    // Both descriptors on the file append. Each write then lands at the current end; with separate
    // offsets the screen and the spool would overwrite each other. The spool uses append mode as
    // well, because create refuses a file that exists.
    sFd = open( mSpoolPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600 );
    ASSERT_GE( sFd, 0 );
    ASSERT_EQ( ztqSpoolBegin( mSpoolPath.c_str(), ZTQ_SPOOL_MODE_APPEND, &mErrorStack ), STL_SUCCESS );
    ASSERT_GE( dup2( sFd, 1 ), 0 );
    ztqPrintTableHeader( mRowBuffer, mColumns.data() );
    for( stlInt32 r = 0; r < mRowCount; r++ )
    {
        // EXPECT and not ASSERT: an early return here would leave descriptor 1 pointing at the
        // file for the rest of the run.
        EXPECT_EQ( ztqPrintRowString( mRowBuffer, mColumns.data(), r, &mRegion, &mErrorStack ), STL_SUCCESS );
    }
    ztqPrintf( "end\n" );
    // Done before the comparison, so gtest's own report goes to the real output and not into the
    // file being read.
    dup2( sSaved, 1 );
    close( sSaved );
    close( sFd );

    // Each piece appears twice in a row, once from the screen and once from the spool. If rows
    // were held back for the screen while the spool got them at once, the file would show x, y, x,
    // y instead of x, x, y, y.
    EXPECT_EQ( ReadSpool(), "A\n-\nA\n-\nx\nx\ny\ny\nend\nend\n" );
}

/* ------------------------------------------- plain ASCII beside other text */

struct CellLayoutCase
{
    const char * mName;
    dtlCharacterSetID mCharSet;
    stlInt32     mLineSize;
    const char * mValue;
    const char * mExpected;
};

/* Printable ASCII takes the short way; everything around it must lay out as the set says. */
TEST_F( DisplayTest, AsciiAndOtherCharactersLayOutByTheirDisplayWidth )
{
    // Characters never split across lines: at LINESIZE 5, "abcd" leaves one cell, too few for a
    // two-cell syllable, so it moves down and the second line is 2 + 2 cells and one blank.
    // Control bytes count one cell each. So does the combining mark, which is why "e", the mark
    // and "x" stand over three dashes.
    const CellLayoutCase sCases[] =
    {
        { "ascii", DTL_UTF8, 80, "abc", "A  \n---\nabc\n" },
        { "wide in ascii", DTL_UTF8, 80, "ab\xED\x95\x9C\xEA\xB8\x80" "cd",
          "A       \n--------\nab\xED\x95\x9C\xEA\xB8\x80" "cd\n" },
        { "wide char crosses the line end", DTL_UTF8, 5, "abcd\xED\x95\x9C" "ef",
          "A    \n-----\nabcd\n\xED\x95\x9C" "ef \n" },
        { "ascii run crosses the line end", DTL_UTF8, 5, "\xED\x95\x9C" "abcdef",
          "A    \n-----\n\xED\x95\x9C" "abc\ndef  \n" },
        { "run ends exactly at the line end", DTL_UTF8, 4, "abcdefgh",
          "A   \n----\nabcd\nefgh\n" },
        { "control and delete bytes", DTL_UTF8, 80, "a\x01" "b\x7F" "c", "A    \n-----\na\x01" "b\x7F" "c\n" },
        { "combining mark", DTL_UTF8, 80, "e\xCC\x81x", "A  \n---\ne\xCC\x81x\n" },
        { "uhc", DTL_UHC, 80, "a\xB0\xA1" "b", "A   \n----\na\xB0\xA1" "b\n" },
        { "gb18030 four bytes", DTL_GB18030, 80, "a\x81\x30\x81\x30" "b", "A   \n----\na\x81\x30\x81\x30" "b\n" },
        { "ascii set", DTL_SQL_ASCII, 80, "a\xE9" "b", "A  \n---\na\xE9" "b\n" },
        { "tab after ascii", DTL_UTF8, 80, "ab\tc", "A      \n-------\nab    c\n" },
        { "lines of ascii and wide", DTL_UTF8, 80, "abc\n\xED\x95\x9C",
          "A  \n---\nabc\n\xED\x95\x9C \n" },
        { "emoji in ascii", DTL_UTF8, 80, "a\xF0\x9F\x98\x80" "b", "A   \n----\na\xF0\x9F\x98\x80" "b\n" },
        { "emoji crosses the line end", DTL_UTF8, 3, "ab\xF0\x9F\x98\x80",
          "A  \n---\nab\n\xF0\x9F\x98\x80 \n" },
        { "emoji of the basic plane", DTL_UTF8, 80, "\xE2\x8C\x9A" "a", "A  \n---\n\xE2\x8C\x9A" "a\n" },
    };

    for( const CellLayoutCase & sCase : sCases )
    {
        mColumns.clear();
        mValues.clear();
        mIsNull.clear();
        gZtqCharacterSet = sCase.mCharSet;
        // Set before Format and printing, since where a value breaks depends on both the set and
        // the line size.
        gZtqLineSize = sCase.mLineSize;
        AddColumn( "A", SQL_VARCHAR, NULL );
        Format( { { sCase.mValue } } );
        EXPECT_EQ( PrintTable(), sCase.mExpected ) << sCase.mName;
    }
}

/* ------------------------------------------- column names in screen cells */

struct HeaderColumn
{
    // One column of a header case: its name in the bytes of the case's set, its type, and the
    // single value printed under it.
    const char * mName;
    stlInt16     mType;
    const char * mValue;
};

struct HeaderCase
{
    const char *              mLabel;
    dtlCharacterSetID         mCharSet;
    const char *              mCodeset;    /* the same set as iconv names it */
    stlInt32                  mLineSize;
    std::vector<HeaderColumn> mColumns;
    std::vector<size_t>       mStarts;     /* the columns' first cells, when all fit one line */
    const char *              mExpected;
};

// The newline that ends the text opens no extra line, so "a\nb\n" gives two. An empty line inside
// the text is kept, which is how the blank line closing a vertical row becomes a third, empty
// entry.
std::vector<std::string> SplitLines( const std::string & aText )
{
    std::vector<std::string> sLines;
    std::stringstream        sStream( aText );

    for( std::string sLine; std::getline( sStream, sLine ); )
    {
        sLines.push_back( sLine );
    }
    return sLines;
}

/* A header is sized and padded in the cells its name takes, like the dashes and values under it. */
TEST_F( DisplayTest, HeaderStandsOverItsDashesAndValuesInScreenCells )
{
    // Starts follow from the widths. In the first case the names take 4, 10 and 2 cells, so the
    // columns begin at 0, 4 + 1 = 5 and 5 + 10 + 1 = 16. The second name has 15 bytes; sized in
    // bytes it would push the third column to 21.
    const HeaderCase sCases[] =
    {
        { "three wide names", DTL_UTF8, "UTF-8", 80,
          { { "\xED\x95\x9C\xEA\xB5\xAD", SQL_VARCHAR, "ab" },
            { "\xEC\xA4\x91\xEA\xB5\xAD\xEC\x96\xB4\xEC\x9D\xB4\xEB\xA6\x84", SQL_VARCHAR, "x" },
            { "\xE6\x95\xB0", SQL_INTEGER, "12" } },
          { 0, 5, 16 },
          "\xED\x95\x9C\xEA\xB5\xAD \xEC\xA4\x91\xEA\xB5\xAD\xEC\x96\xB4\xEC\x9D\xB4\xEB\xA6\x84 "
          "\xE6\x95\xB0\n"
          "---- ---------- --\n"
          "ab   x          12\n" },
        { "value wider than a wide name", DTL_UTF8, "UTF-8", 80,
          { { "\xED\x95\x9C", SQL_VARCHAR, "abcdef" }, { "N", SQL_INTEGER, "1" } },
          { 0, 7 },
          "\xED\x95\x9C     N\n------ -\nabcdef 1\n" },
        { "ascii and wide in one name", DTL_UTF8, "UTF-8", 80,
          { { "a\xED\x95\x9C" "b", SQL_VARCHAR, "x" }, { "\xE5\x9B\xBD" "c", SQL_INTEGER, "7" } },
          { 0, 5 },
          "a\xED\x95\x9C" "b \xE5\x9B\xBD" "c\n---- ---\nx      7\n" },
        { "emoji", DTL_UTF8, "UTF-8", 80,
          { { "\xF0\x9F\x98\x80", SQL_VARCHAR, "a" }, { "B", SQL_VARCHAR, "b" } },
          { 0, 3 },
          "\xF0\x9F\x98\x80 B\n-- -\na  b\n" },
        { "uhc", DTL_UHC, "CP949", 80,
          { { "\xC7\xD1\xB1\xB9", SQL_VARCHAR, "ab" }, { "\xC1\xDF", SQL_INTEGER, "1" } },
          { 0, 5 },
          "\xC7\xD1\xB1\xB9 \xC1\xDF\n---- --\nab    1\n" },
        { "gb18030 four bytes", DTL_GB18030, "GB18030", 80,
          { { "\x95\x32\x82\x36", SQL_VARCHAR, "a" }, { "\xCA\xFD", SQL_INTEGER, "12" } },
          { 0, 3 },
          "\x95\x32\x82\x36 \xCA\xFD\n-- --\na  12\n" },
        /* 6 + 1 + 4 cells fit 12; their 9 + 1 + 6 bytes would not */
        { "groups are counted in cells", DTL_UTF8, "UTF-8", 12,
          { { "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", SQL_VARCHAR, "a" },
            { "\xE4\xB8\xAD\xE6\x96\x87", SQL_VARCHAR, "b" } },
          { 0, 7 },
          "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xE4\xB8\xAD\xE6\x96\x87\n"
          "------ ----\n"
          "a      b   \n" },
        /* as an ASCII name: printed whole over LINESIZE dashes, never cut */
        { "wide name wider than LINESIZE", DTL_UTF8, "UTF-8", 6,
          { { "\xEC\xA4\x91\xEA\xB5\xAD\xEC\x96\xB4\xEC\x9D\xB4\xEB\xA6\x84", SQL_VARCHAR, "x" },
            { "B", SQL_VARCHAR, "b" } },
          {},
          "\xEC\xA4\x91\xEA\xB5\xAD\xEC\x96\xB4\xEC\x9D\xB4\xEB\xA6\x84\n------\nB\n-\nx     \nb\n" },
        { "ascii name wider than LINESIZE", DTL_UTF8, "UTF-8", 6,
          { { "ABCDEFGHIJ", SQL_VARCHAR, "x" }, { "B", SQL_VARCHAR, "b" } },
          {},
          "ABCDEFGHIJ\n------\nB\n-\nx     \nb\n" },
    };

    for( const HeaderCase & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mLabel );
        std::vector<const char *>              sRow;
        // Entry 0 collects the names, converted from the case's set to UTF-8, and entry 1 the
        // values, which are plain ASCII and need no conversion.
        std::vector<std::vector<std::string>>  sTexts( 2 );

        mColumns.clear();
        gZtqCharacterSet = sCase.mCharSet;
        gZtqLineSize = sCase.mLineSize;
        for( const HeaderColumn & sColumn : sCase.mColumns )
        {
            AddColumn( sColumn.mName, sColumn.mType, NULL );
            sRow.push_back( sColumn.mValue );
            sTexts[0].push_back( ztqScreen::Convert( sColumn.mName, sCase.mCodeset, "UTF-8" ) );
            sTexts[1].push_back( sColumn.mValue );
        }
        Format( { sRow } );
        const std::string sTable = PrintTable();
        EXPECT_EQ( sTable, sCase.mExpected );

        // The cases without starts are those whose columns fall into separate groups, where no
        // single line holds all columns.
        if( sCase.mStarts.empty() == false )
        {
            const std::vector<std::string> sLines = SplitLines( sTable );
            // Header, dashes and one row. The ASSERT also guards the indexing up to sLines[2]
            // below.
            ASSERT_EQ( sLines.size(), 3u );
            ztqScreen::ExpectColumnsAt( sLines[1], { sLines[0], sLines[2] }, sTexts, sCase.mStarts, sCase.mCodeset );
        }
    }
}

TEST_F( DisplayTest, PaintedHeaderIsPaddedInCellsToo )
{
    // Colour codes take no screen cells, so the header must be padded as if they were absent: the
    // name is six bytes but four cells, over four dashes.
    ztqEnableColoredText();
    AddColumn( "\xED\x95\x9C\xEA\xB5\xAD", SQL_VARCHAR, NULL );
    AddColumn( "N", SQL_INTEGER, NULL );
    Format( { { "ab", "1" } } );
    EXPECT_EQ( PrintTable(),
               "\033[1m\xED\x95\x9C\xEA\xB5\xAD N\n---- -\n\33[0m"
               "ab   1\n" );
}

TEST_F( DisplayTest, NameTheSetCannotMeasureCountsACellAByte )
{
    // The byte FF belongs to no UTF-8 character, so the name's width cannot be measured. It then
    // counts as its 3 bytes, giving three dashes. Unlike a value with such a byte, a name does not
    // fail the formatting and leaves no error.
    AddColumn( "a\xFF" "b", SQL_VARCHAR, NULL );
    AddColumn( "N", SQL_INTEGER, NULL );
    Format( { { "x", "1" } } );
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
    EXPECT_EQ( PrintTable(), "a\xFF" "b N\n--- -\nx   1\n" );
}

/* Vertical mode right-aligns each name in 24 cells: every "#" of a row stands in cell 25. */
TEST_F( DisplayTest, VerticalNamesAreRightAlignedInScreenCells )
{
    struct Case
    {
        const char *      mLabel;
        dtlCharacterSetID mCharSet;
        const char *      mCodeset;
        std::string       mName;
        // The cell where "#" must stand, counted from 0: 24 cells of name and one blank put it at
        // 25. A name of 26 cells is printed whole and moves the mark to 26 + 1 = 27.
        size_t            mMarkCell;
    };
    std::string sTwelve;
    for( int i = 0; i < 12; i++ )
    {
        // Adds a syllable of three bytes and two cells, so twelve of them fill the 24 cells
        // exactly with 36 bytes. Padding counted in bytes would go wrong here.
        sTwelve += "\xEA\xB0\x80";
    }
    const Case sCases[] =
    {
        { "ascii", DTL_UTF8, "UTF-8", "ID", 25 },
        { "ascii wider than 24", DTL_UTF8, "UTF-8", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 27 },
        { "wide", DTL_UTF8, "UTF-8", "\xED\x95\x9C\xEA\xB5\xAD", 25 },
        { "ascii and wide", DTL_UTF8, "UTF-8", "a\xE4\xB8\xAD" "b", 25 },
        { "24 cells of wide", DTL_UTF8, "UTF-8", sTwelve, 25 },
        { "26 cells of wide", DTL_UTF8, "UTF-8", sTwelve + "\xEA\xB0\x80", 27 },
        { "uhc", DTL_UHC, "CP949", "\xC7\xD1\xB1\xB9", 25 },
        { "gb18030 four bytes", DTL_GB18030, "GB18030", "\x95\x32\x82\x36" "a", 25 },
    };

    gZtqVerticalColumnHeaderOrder = STL_TRUE;
    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mLabel );
        mColumns.clear();
        gZtqCharacterSet = sCase.mCharSet;
        AddColumn( sCase.mName.c_str(), SQL_VARCHAR, NULL );
        AddColumn( "N", SQL_INTEGER, NULL );
        Format( { { "v", "7" } } );
        const std::vector<std::string> sLines = SplitLines( PrintTable() );
        // Two columns and the empty line that closes the row; the checks below index all three.
        ASSERT_EQ( sLines.size(), 3u );
        EXPECT_EQ( ztqScreen::VerticalMarkCell( sLines[0], sCase.mCodeset ), sCase.mMarkCell );
        // The second column's mark stays at 25 even when the first name is too wide, as each line
        // is aligned on its own.
        EXPECT_EQ( ztqScreen::VerticalMarkCell( sLines[1], sCase.mCodeset ), 25u );
        // Skipping the leading blanks leaves the name, the mark and the value, which proves that a
        // name over 24 cells is not cut.
        EXPECT_EQ( sLines[0].substr( sLines[0].find_first_not_of( ' ' ) ), sCase.mName + " # v" );
        EXPECT_EQ( sLines[2], "" );
    }
}

}  // namespace
