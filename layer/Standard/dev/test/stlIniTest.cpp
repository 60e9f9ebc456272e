/*
 * stlIniTest.cpp: ini parsing (sections, comments, quotes, duplicates, long
 * lines and field bounds), lookups and iteration, and where the ODBC
 * data-source files are looked for.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <pwd.h>
#include <unistd.h>

#include <stl.h>
#include "stlFileTestUtil.h"

namespace
{

/* A parsed file as plain data: sections in order, each with its properties in order. */
typedef std::vector<std::pair<std::string, std::string>> Properties;
// Vectors of pairs, not maps, so repeated names and their order survive. Two parsed files are then
// compared whole with one ==.
typedef std::vector<std::pair<std::string, Properties>>  Sections;

/* What Dump lists for a section that fails to be read: this name and the error's detail. */
const std::string BAD_SECTION = "(unreadable)";

// Walks the sections with the first/next calls and, inside each, the properties the same way. The
// result holds copies, so it stays valid after the ini is closed.
Sections Dump( stlIni * aIni )
{
    Sections       sSections;
    stlIniObject * sObject = NULL;
    stlBool        sFound  = STL_FALSE;
    // A stack of its own: errors met while walking do not reach the caller's stack, which Parse
    // expects to be empty at the end.
    stlErrorStack  sStack;

    STL_INIT_ERROR_STACK( &sStack );
    EXPECT_EQ( stlGetFirstIniObject( aIni, &sObject, &sFound, &sStack ), STL_SUCCESS );
    while( sFound == STL_TRUE )
    {
        char       sName[STL_INI_PROPERTY_NAME_SIZE];
        char       sValue[STL_INI_PROPERTY_VALUE_SIZE];
        stlBool    sHasProperty = STL_FALSE;
        Properties sProperties;

        // A section that cannot be read shows up at its first property call, not when the file is
        // opened. It is noted as one pseudo property and the walk goes on to the next section.
        if( stlGetFirstIniProperty( sObject, sName, sValue, &sHasProperty, &sStack ) != STL_SUCCESS )
        {
            EXPECT_EQ( stlGetLastErrorCode( &sStack ), STL_ERRCODE_INVALID_INI_FILE_FORMAT );
            // The detail text belongs to the top stack entry, so it is copied into the list before
            // that entry is popped.
            sProperties.emplace_back( BAD_SECTION, stlGetLastErrorData( &sStack )->mDetailErrorMessage );
            (void)stlPopError( &sStack );
        }
        while( sHasProperty == STL_TRUE )
        {
            // Both buffers are filled again by the next call, so their text is copied into strings
            // first.
            sProperties.emplace_back( sName, sValue );
            EXPECT_EQ( stlGetNextIniProperty( sObject, sName, sValue, &sHasProperty, &sStack ), STL_SUCCESS );
        }
        // A section is listed even when it has no properties, which is why the expected tables
        // contain entries such as { "other", {} }.
        sSections.emplace_back( sObject->mName, sProperties );
        // The current section is passed by value and the same variable takes the next one, so the
        // position is handed over before it is overwritten.
        EXPECT_EQ( stlGetNextIniObject( aIni, sObject, &sObject, &sFound, &sStack ), STL_SUCCESS );
    }
    return sSections;
}

// gtest builds a new fixture for each test, so each starts with its own temporary directory and an
// empty error stack. Most tests go through Parse, which writes a file, opens it, dumps it and
// closes it.
class StlIniTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        // A fatal failure in SetUp makes gtest leave out the test body, so no test runs without
        // its directory.
        ASSERT_FALSE( mDir.Path().empty() );
    }

    /* Parses aText; the sections, or nothing when parsing failed. */
    std::optional<Sections> Parse( const std::string & aText, const std::string & aName = "test.ini" )
    {
        stlIni      sIni;
        // Calls that use the default name write the same path again. Tests rely on this when they
        // build an expected error detail from mDir.File( "test.ini" ).
        std::string sPath = mDir.Write( aName, aText );

        // Table tests call Parse many times. Without this reset an error from one case would still
        // be on the stack in the next.
        STL_INIT_ERROR_STACK( &mErrorStack );
        if( stlOpenIni( &sIni, sPath.c_str(), &mErrorStack ) != STL_SUCCESS )
        {
            // The error stays on mErrorStack for the test to examine. Only a successful open is
            // followed by a close.
            return std::nullopt;
        }
        Sections sSections = Dump( &sIni );
        EXPECT_EQ( stlCloseIni( &sIni, &mErrorStack ), STL_SUCCESS );
        // Section errors went to Dump's own stack, so anything found here was pushed by the open
        // or the close of a file that was accepted.
        EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );
        return sSections;
    }

    stlErrorStack mErrorStack;
    StlTempDir    mDir;
};

/*---------------------------------------------------------------------------
 * Parsing
 *-------------------------------------------------------------------------*/

TEST_F( StlIniTest, SectionsCommentsQuotesAndValuesParseInFileOrder )
{
    struct Case
    {
        const char * mName;
        std::string  mText;
        Sections     mSections;
    };
    // Unquoted values are cut at # or ; and then trimmed: "User = a b # note" gives "a b". An
    // unquoted value that ends up empty defines no property, while a quoted one is kept even when
    // empty, so D="" and also the lone quote in C=" both give an entry with an empty value.
    const Case sCases[] = {
        { "comments and blank lines only", "# one\n; two\n\n   \t\n  # indented\n", {} },
        { "empty file", "", {} },
        { "section name trimmed, rest of the line ignored",
          "[ dsn ]\n[other] trailing text\n[]\n[unclosed\n  [indented]\n",
          { { "dsn", {} }, { "other", {} }, { "", {} }, { "unclosed", {} }, { "indented", {} } } },
        { "keys and values trimmed, comments cut unquoted values",
          "[s]\n  Host =  db.example  \nPort=47213;comment\nUser = a b # note\nTabbed\t=\tv\t\n",
          { { "s", { { "Host", "db.example" }, { "Port", "47213" }, { "User", "a b" }, { "Tabbed", "v" } } } } },
        { "quoted values kept as written",
          "[s]\nA = \"x # y ; z\"\nB=\" spaced \"\nC=\"\nD=\"\"\n",
          { { "s", { { "A", "x # y ; z" }, { "B", " spaced " }, { "C", "" }, { "D", "" } } } } },
        { "lines that define nothing",
          "[s]\nalone\nempty=\nblank =   \ncomment=;x\nhash=#x\n# k=v\n; k=v\n===\n",
          { { "s", {} } } },
        { "the first = ends the key; leading = are passed over",
          "[s]\na=b=c\n==k=v\n",
          { { "s", { { "a", "b=c" }, { "k", "v" } } } } },
        { "carriage returns are white space",
          "[s]\r\nk = v\r\n",
          { { "s", { { "k", "v" } } } } },
        { "last line without newline", "[s]\nk=v", { { "s", { { "k", "v" } } } } },
        { "duplicates are kept in order",
          "[dsn]\nPort=1\nport=2\n[DSN]\nPort=3\n",
          { { "dsn", { { "Port", "1" }, { "port", "2" } } }, { "DSN", { { "Port", "3" } } } } },
    };

    for( const Case & sCase : sCases )
    {
        std::optional<Sections> sSections = Parse( sCase.mText );
        // Fatal, because the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE( sSections.has_value() ) << sCase.mName << ": " << stlGetLastDetailErrorMessage( &mErrorStack );
        EXPECT_EQ( *sSections, sCase.mSections ) << sCase.mName;
    }
}

// These errors fail the open itself, so no section is returned at all. Oversized keys and values
// behave differently: they fail only their own section, and only when it is read.
TEST_F( StlIniTest, BadLinesFailWithThePathAndLineNumber )
{
    struct Case
    {
        const char * mName;
        std::string  mText;
        stlInt32     mLine;
    };
    // The last case depends on the missing newline. "==" at the very end of the file is an error,
    // while "===\n" in the table of the test above is passed over as a line that defines nothing.
    const Case sCases[] = {
        { "a key before any section", "Host=x\n[s]\n", 1 },
        { "text after comments before any section", "# c\n\n  word  \n", 3 },
        { "a last line of = alone", "[s]\nk=v\n==", 3 },
    };

    for( const Case & sCase : sCases )
    {
        std::string sPath = mDir.File( "test.ini" );
        EXPECT_FALSE( Parse( sCase.mText ).has_value() ) << sCase.mName;
        // The detail is the path, a colon and the line number, so the third case expects the path
        // followed by ":3".
        EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_INI_FILE_FORMAT, "invalid INI file format",
                                     sPath + ":" + std::to_string( sCase.mLine ) ) ) << sCase.mName;
    }
}

// A long section name is shortened without an error, unlike a long key or value.
TEST_F( StlIniTest, SectionNamesAreCutTo127Characters )
{
    std::string sName( 200, 'n' );
    std::optional<Sections> sSections = Parse( "[" + sName + "]\nk=v\n" );

    ASSERT_TRUE( sSections.has_value() );
    ASSERT_EQ( sSections->size(), 1u );
    EXPECT_EQ( (*sSections)[0].first, sName.substr( 0, 127 ) );

    /* the cut comes before the trim: blanks at the cut go */
    sSections = Parse( "[" + std::string( 126, 'm' ) + "  x]\n" );
    ASSERT_TRUE( sSections.has_value() );
    // The name in the file is 126 letters, two blanks and an x. The first 127 characters are the
    // letters and one blank, and trimming that leaves 126. Trimming before the cut would have kept
    // the blank.
    EXPECT_EQ( (*sSections)[0].first, std::string( 126, 'm' ) );
}

// The longest key accepted is 128 characters and the longest value 1030. One more fails the
// section, but the open still succeeds and the sections after it are not affected.
TEST_F( StlIniTest, KeysAndValuesThatDoNotFitTheirFieldsFailTheirSectionWhenRead )
{
    struct Case
    {
        const char * mName;
        std::string  mLine;
        bool         mAccepted;
        // The two lengths are read only for accepted rows; in refused rows they are just 0.
        size_t       mKeyLength;
        size_t       mValueLength;
    };
    // Each bound is tried from both sides. Quotes do not count towards the length, nor do blanks
    // around a value: the last row has 1036 characters after the = and is accepted. All these
    // lines stay under the 1152-byte line limit, so it is the field bound that decides.
    const Case sCases[] = {
        { "key of 128", std::string( 128, 'k' ) + "=v", true, 128, 1 },
        { "key of 129", std::string( 129, 'k' ) + "=v", false, 0, 0 },
        { "value of 1030", "k=" + std::string( 1030, 'v' ), true, 1, 1030 },
        { "value of 1031", "k=" + std::string( 1031, 'v' ), false, 0, 0 },
        { "quoted value of 1030", "k=\"" + std::string( 1030, 'q' ) + "\"", true, 1, 1030 },
        { "quoted value of 1031", "k=\"" + std::string( 1031, 'q' ) + "\"", false, 0, 0 },
        { "value of 1030 after trimming", "k=   " + std::string( 1030, 'v' ) + "   ", true, 1, 1030 },
    };

    for( const Case & sCase : sCases )
    {
        /* the next section is read as usual */
        std::optional<Sections> sSections = Parse( "[s]\n" + sCase.mLine + "\n[t]\nk=v\n" );
        // Holds for refused rows too, since a field that does not fit is reported only when its
        // section is read.
        ASSERT_TRUE( sSections.has_value() ) << sCase.mName;
        ASSERT_EQ( sSections->size(), 2u ) << sCase.mName;
        // The outer parentheses keep the commas inside the braces from being taken as separators
        // between macro arguments.
        EXPECT_EQ( (*sSections)[1], ( Sections::value_type{ "t", { { "k", "v" } } } ) ) << sCase.mName;
        // Either the one accepted key or the one BAD_SECTION entry, so index 0 below is valid in
        // both branches.
        ASSERT_EQ( (*sSections)[0].second.size(), 1u ) << sCase.mName;
        if( sCase.mAccepted )
        {
            EXPECT_EQ( (*sSections)[0].second[0].first.size(), sCase.mKeyLength ) << sCase.mName;
            EXPECT_EQ( (*sSections)[0].second[0].second.size(), sCase.mValueLength ) << sCase.mName;
        }
        else
        {
            EXPECT_EQ( (*sSections)[0].second[0],
                       ( Properties::value_type{ BAD_SECTION, mDir.File( "test.ini" ) + ":2" } ) )
                << sCase.mName;
        }
    }
}

// What happens to an overlong line depends on its kind: a comment is skipped, a key line fails its
// section, a section line keeps its first 127 characters as the name, and a key line before any
// section fails the whole file.
TEST_F( StlIniTest, ALineLongerThanTheLimitIsNeverReadAsASecondLine )
{
    /* 1152 bytes with the newline is the limit */
    const std::string sAtLimit = "#" + std::string( 1150, 'c' ) + "\n";
    // Guards the arithmetic: one #, 1150 letters and a newline make 1152. If the text were
    // changed, the boundary cases would no longer sit on the boundary.
    ASSERT_EQ( sAtLimit.size(), 1152u );

    /* the tail of a long line looks like a key of its own */
    const std::string sTail = "evil=1\n";
    // "k=" and 1150 letters are exactly 1152 bytes, so a reader that simply went on after a full
    // buffer would see "evil=1" as a line of its own.
    const std::string sLongKeyLine = "k=" + std::string( 1150, 'x' ) + sTail;

    struct Case
    {
        const char *  mName;
        std::string   mText;
        // Empty means that the open has to fail, and only then is mBadLine looked at.
        std::optional<Sections> mSections;
        stlInt32      mBadLine;
    };
    const Case sCases[] = {
        { "a comment of exactly the limit", "[s]\n" + sAtLimit + "k=v\n",
          Sections{ { "s", { { "k", "v" } } } }, 0 },
        { "a last line of 1152 bytes without newline",
          "[s]\n" + std::string( 1152, '#' ), Sections{ { "s", {} } }, 0 },
        { "a comment one byte over the limit is skipped whole",
          "[s]\n#" + std::string( 1151, 'c' ) + "\nk=v\n", Sections{ { "s", { { "k", "v" } } } }, 0 },
        { "a very long comment with key text in its tail is skipped whole",
          "[s]\n;" + std::string( 5000, 'c' ) + sTail + "k=v\n", Sections{ { "s", { { "k", "v" } } } }, 0 },
        { "a long comment before any section", "#" + std::string( 3000, 'c' ) + "\n[s]\n",
          Sections{ { "s", {} } }, 0 },
        { "a long key line fails its section, its tail defines nothing",
          "[s]\nk=v\n" + sLongKeyLine,
          Sections{ { "s", { { BAD_SECTION, mDir.File( "test.ini" ) + ":3" } } } }, 0 },
        { "only the section of the long line fails, from its first long line",
          "[a]\nx=1\n[s]\n" + sLongKeyLine + sLongKeyLine + "[b]\ny=2\n",
          Sections{ { "a", { { "x", "1" } } },
                    { "s", { { BAD_SECTION, mDir.File( "test.ini" ) + ":4" } } },
                    { "b", { { "y", "2" } } } }, 0 },
        { "a long section line names its section by the part kept",
          "[" + std::string( 2000, 's' ) + "]\nk=v\n",
          Sections{ { std::string( 127, 's' ), { { "k", "v" } } } }, 0 },
        { "a long line before any section fails the file", "k=" + std::string( 2000, 'v' ) + "\n[s]\n",
          std::nullopt, 1 },
        { "lines after a skipped long comment keep their numbers",
          "[s]\n#" + std::string( 3000, 'c' ) + "\nbad line ok\n=", std::nullopt, 4 },
    };

    for( const Case & sCase : sCases )
    {
        std::optional<Sections> sSections = Parse( sCase.mText );
        // Two optionals are equal when both are empty or both hold equal sections, so this one
        // check covers the accepted and the failing cases.
        EXPECT_EQ( sSections, sCase.mSections ) << sCase.mName;
        if( !sCase.mSections.has_value() )
        {
            EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_INI_FILE_FORMAT,
                                         "invalid INI file format",
                                         mDir.File( "test.ini" ) + ":" + std::to_string( sCase.mBadLine ) ) )
                << sCase.mName;
        }
    }
}

/* Read calls this process has made so far (the kernel's count), or -1 where it is not shown. */
long ReadCallCount()
{
    FILE * sFile = fopen( "/proc/self/io", "r" );
    char   sLine[128];
    // Keeps its -1 when the file has no such line, because sscanf stores a number only if the text
    // before it matches.
    long   sCount = -1;

    if( sFile == NULL )
    {
        return -1;
    }
    while( fgets( sLine, sizeof( sLine ), sFile ) != NULL )
    {
        // The result is 1 only when the line starts with "syscr:" and a number follows, so the
        // other counters in the file are passed over.
        if( sscanf( sLine, "syscr: %ld", &sCount ) == 1 )
        {
            break;
        }
    }
    // Reading the counter takes a read call too, so the difference between two results can include
    // calls made by this function itself.
    fclose( sFile );
    return sCount;
}

TEST_F( StlIniTest, AFileIsReadInBlocksWithLinesAcrossTheirBordersWhole )
{
    /* lines of every length around the block size, long comments and long key lines among them */
    std::string sText = "[s]\n";
    // Grows together with sText, so the expected properties are known without parsing anything.
    Properties  sExpected;
    for( int i = 0; sText.size() < 100000; i++ )
    {
        std::string sKey   = "k" + std::to_string( i );
        // The filler length runs through 0 to 899 in uneven steps, which moves the line ends
        // against the block borders: i = 10 gives 370 letters, i = 25 wraps round to 25. The
        // number at the end keeps the value from being empty, which would drop the property, and
        // the total stays below the 1030 bound.
        std::string sValue = std::string( (size_t)( i * 37 ) % 900, 'v' ) + std::to_string( i );
        sText += sKey + " = " + sValue + "\n";
        sExpected.emplace_back( sKey, sValue );
        // Comments of up to 8999 letters go between the keys, some under the line limit (917
        // letters for i = 7) and many over it (1834 for i = 14). If the rest of one were taken for
        // a new line, a property "k" with the value "tail" would turn up in the result.
        if( i % 7 == 0 )
        {
            sText += "#" + std::string( (size_t)( i * 131 ) % 9000, 'c' ) + "k=tail\n";
        }
    }
    std::string sPath = mDir.Write( "blocks.ini", sText );

    long    sBefore = ReadCallCount();
    stlIni  sIni;
    ASSERT_EQ( stlOpenIni( &sIni, sPath.c_str(), &mErrorStack ), STL_SUCCESS );
    // Taken before Dump, so only the open lies between the two counts.
    long    sAfter = ReadCallCount();
    EXPECT_EQ( Dump( &sIni ), ( Sections{ { "s", sExpected } } ) );
    EXPECT_EQ( stlCloseIni( &sIni, &mErrorStack ), STL_SUCCESS );

    // Without a counter both results are -1 and there is nothing to compare. Otherwise a little
    // over 100000 bytes in blocks of 8192 take about 13 reads, so a limit of 40 leaves room for
    // the end-of-file read and the counter's own.
    if( sBefore >= 0 )
    {
        /* 100 KB in 8 KiB blocks, not a call per byte */
        EXPECT_LT( sAfter - sBefore, 40 ) << sText.size() << " bytes";
    }
}

TEST_F( StlIniTest, AFileThatCannotBeOpenedOrReadReportsTheFileError )
{
    stlIni      sIni;
    std::string sMissing = mDir.File( "absent.ini" );

    EXPECT_EQ( stlOpenIni( &sIni, sMissing.c_str(), &mErrorStack ), STL_FAILURE );
    // errno 2 is ENOENT. The path appears in the message and the failing call in the detail.
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_NO_SUCH_OBJECT, "No such object (" + sMissing + ")",
                                 "stfOpen() returned errno(2)" ) );

    // The error of the first part is still on the stack, and the next check expects exactly one.
    STL_INIT_ERROR_STACK( &mErrorStack );
    // On Linux a directory can be opened for reading, but read() on it fails with EISDIR, which is
    // 21. This reaches the read error without a special file.
    EXPECT_EQ( stlOpenIni( &sIni, mDir.Path().c_str(), &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_READ_FILE, "Unable to read the file",
                                 "stfRead() returned errno(21)" ) );
}

/*---------------------------------------------------------------------------
 * Lookups and iteration
 *-------------------------------------------------------------------------*/

TEST_F( StlIniTest, LookupsIgnoreCaseAndTheLastMatchWins )
{
    // 128 letters, the longest key the parser accepts.
    const std::string sLongKey( 128, 'L' );
    std::string sPath = mDir.Write( "dsn.ini",
                                    "[dsn]\nPort=1\nHost=first\n[Other]\nPort=9\n[DSN]\nPort=2\nport=3\n" +
                                    sLongKey + "=long\n" );
    stlIni         sIni;
    stlIniObject * sObject = NULL;
    stlBool        sFound  = STL_FALSE;
    char           sValue[STL_INI_PROPERTY_VALUE_SIZE];

    ASSERT_EQ( stlOpenIni( &sIni, sPath.c_str(), &mErrorStack ), STL_SUCCESS );

    // The name matches both [dsn] and [DSN]. The result must be the later one, so its spelling
    // tells which was taken.
    ASSERT_EQ( stlFindIniObject( &sIni, "Dsn", &sFound, &sObject, &mErrorStack ), STL_SUCCESS );
    ASSERT_TRUE( sFound );
    EXPECT_STREQ( sObject->mName, "DSN" );

    struct Case
    {
        std::string  mKey;
        bool         mFound;
        // For a key that is not found this is the text put into the buffer beforehand, since a
        // miss must leave the buffer alone.
        const char * mValue;
    };
    const Case sCases[] = {
        { "PORT", true, "3" },                          /* the last of three spellings */
        { "Host", false, "unchanged" },                  /* only in the earlier section */
        { sLongKey, true, "long" },
        { sLongKey + "-beyond", true, "long" },          /* at most 128 characters compared */
        { "Missing", false, "unchanged" },
    };
    for( const Case & sCase : sCases )
    {
        strcpy( sValue, "unchanged" );
        // Starts as the opposite of the expected answer, so a call that did not set the flag would
        // be noticed.
        sFound = !sCase.mFound;
        ASSERT_EQ( stlFindIniProperty( sObject, sCase.mKey.c_str(), sValue, &sFound, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( sFound, sCase.mFound ) << sCase.mKey.substr( 0, 20 );
        EXPECT_STREQ( sValue, sCase.mValue ) << sCase.mKey.substr( 0, 20 );
    }

    // Any address that is not null will do here. It is not used as a section; it only makes sure
    // that the NULL seen after the lookup was stored by the call.
    sObject = (stlIniObject *)&sIni;
    ASSERT_EQ( stlFindIniObject( &sIni, "nothing", &sFound, &sObject, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( sFound );
    EXPECT_EQ( sObject, nullptr );
    // Finding nothing is a normal result: the call succeeds, the flag is false and no error is
    // pushed.
    EXPECT_EQ( stlGetErrorStackDepth( &mErrorStack ), 0 );

    EXPECT_EQ( stlCloseIni( &sIni, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlIniTest, IterationEndsWithFoundFalseAndStaysAtTheEnd )
{
    // One section with a property and one without, so both kinds of end are reached.
    std::string    sPath = mDir.Write( "it.ini", "[a]\nx=1\n[b]\n" );
    stlIni         sIni;
    stlIniObject * sObject = NULL;
    stlIniObject * sNext   = NULL;
    stlBool        sFound  = STL_FALSE;
    char           sName[STL_INI_PROPERTY_NAME_SIZE];
    char           sValue[STL_INI_PROPERTY_VALUE_SIZE];

    ASSERT_EQ( stlOpenIni( &sIni, sPath.c_str(), &mErrorStack ), STL_SUCCESS );

    ASSERT_EQ( stlGetFirstIniObject( &sIni, &sObject, &sFound, &mErrorStack ), STL_SUCCESS );
    ASSERT_TRUE( sFound );
    ASSERT_EQ( stlGetFirstIniProperty( sObject, sName, sValue, &sFound, &mErrorStack ), STL_SUCCESS );
    EXPECT_TRUE( sFound );
    EXPECT_STREQ( sName, "x" );
    // Asked twice, because a call made after the end must give the same answer again and not start
    // over.
    for( int i = 0; i < 2; i++ )
    {
        ASSERT_EQ( stlGetNextIniProperty( sObject, sName, sValue, &sFound, &mErrorStack ), STL_SUCCESS );
        EXPECT_FALSE( sFound );
    }

    ASSERT_EQ( stlGetNextIniObject( &sIni, sObject, &sNext, &sFound, &mErrorStack ), STL_SUCCESS );
    ASSERT_TRUE( sFound );
    EXPECT_STREQ( sNext->mName, "b" );
    ASSERT_EQ( stlGetFirstIniProperty( sNext, sName, sValue, &sFound, &mErrorStack ), STL_SUCCESS );
    // A section without properties gives success and a false flag, not an error.
    EXPECT_FALSE( sFound );
    ASSERT_EQ( stlGetNextIniObject( &sIni, sNext, &sNext, &sFound, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( sFound );
    EXPECT_EQ( stlCloseIni( &sIni, &mErrorStack ), STL_SUCCESS );

    /* a file without sections has no first object */
    sPath = mDir.Write( "none.ini", "# nothing\n" );
    ASSERT_EQ( stlOpenIni( &sIni, sPath.c_str(), &mErrorStack ), STL_SUCCESS );
    // sObject still holds the address of a section from the ini closed above, so the null check
    // below shows that this call cleared it.
    ASSERT_EQ( stlGetFirstIniObject( &sIni, &sObject, &sFound, &mErrorStack ), STL_SUCCESS );
    EXPECT_FALSE( sFound );
    EXPECT_EQ( sObject, nullptr );
    EXPECT_EQ( stlCloseIni( &sIni, &mErrorStack ), STL_SUCCESS );
}

// A failed section lookup leaves a null object, and passing that on gives an ordinary error that
// the caller can handle. The detail is empty. The pointers in the next test are different: a null
// there ends the process.
TEST_F( StlIniTest, PropertyCallsOnAnAbsentObjectFailWithTheFormatCode )
{
    char    sName[STL_INI_PROPERTY_NAME_SIZE];
    char    sValue[STL_INI_PROPERTY_VALUE_SIZE];
    stlBool sFound = STL_FALSE;

    EXPECT_EQ( stlFindIniProperty( NULL, "k", sValue, &sFound, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_INI_FILE_FORMAT, "invalid INI file format", "" ) );
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlGetFirstIniProperty( NULL, sName, sValue, &sFound, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_INI_FILE_FORMAT, "invalid INI file format", "" ) );
    STL_INIT_ERROR_STACK( &mErrorStack );
    EXPECT_EQ( stlGetNextIniProperty( NULL, sName, sValue, &sFound, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_INI_FILE_FORMAT, "invalid INI file format", "" ) );
}

TEST_F( StlIniTest, AbsentObjectPointersAreFatalAssertions )
{
    // In this style gtest starts the test program again for each death test instead of only
    // forking, which is more reliable when other threads exist.
    GTEST_FLAG_SET( death_test_style, "threadsafe" );

    std::string    sPath = mDir.Write( "a.ini", "[a]\n" );
    stlIni         sIni;
    stlIniObject * sObject = NULL;
    stlBool        sFound  = STL_FALSE;

    ASSERT_EQ( stlOpenIni( &sIni, sPath.c_str(), &mErrorStack ), STL_SUCCESS );

    // The pattern is a regular expression, hence the escaped parentheses. With ^ the assertion
    // text has to be the first thing the child writes to standard error.
    EXPECT_DEATH( stlFindIniObject( &sIni, "a", &sFound, NULL, &mErrorStack ), "^ASSERT\\(aObject != NULL\\)\n" );
    EXPECT_DEATH( stlGetFirstIniObject( &sIni, NULL, &sFound, &mErrorStack ), "^ASSERT\\(aObject != NULL\\)\n" );
    EXPECT_DEATH( stlGetNextIniObject( &sIni, NULL, &sObject, &sFound, &mErrorStack ),
                  "^ASSERT\\(aCurObject != NULL\\)\n" );

    // The deaths happened in child processes, so the ini opened here is still open in this one.
    EXPECT_EQ( stlCloseIni( &sIni, &mErrorStack ), STL_SUCCESS );
}

/*---------------------------------------------------------------------------
 * ODBC data-source files
 *-------------------------------------------------------------------------*/

/* Sets or unsets environment variables for one test and puts them back after. */
class StlEnvGuard
{
public:
    ~StlEnvGuard()
    {
        for( const auto & sSaved : mSaved )
        {
            if( sSaved.second.has_value() )
            {
                setenv( sSaved.first.c_str(), sSaved.second->c_str(), 1 );
            }
            else
            {
                unsetenv( sSaved.first.c_str() );
            }
        }
    }

    void Set( const std::string & aName, const std::optional<std::string> & aValue )
    {
        const char * sOld = getenv( aName.c_str() );
        // The old value is copied before the variable is changed, because setenv or unsetenv may
        // invalidate the pointer from getenv. No value stands for a variable that was not set,
        // which is not the same as one set to an empty string.
        mSaved.emplace_back( aName, sOld != NULL ? std::optional<std::string>( sOld ) : std::nullopt );
        if( aValue.has_value() )
        {
            setenv( aName.c_str(), aValue->c_str(), 1 );
        }
        else
        {
            unsetenv( aName.c_str() );
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> mSaved;
};

// Each file these tests write carries a different Source value, so the value read back tells which
// file the lookup picked.
class StlOdbcIniTest : public StlIniTest
{
protected:
    /* Opens the data-source files; the value of "Source" in section [dsn] of each, "-" when not opened. */
    stlStatus OpenOdbc( std::string * aUserSource, std::string * aSystemSource )
    {
        stlIni    sUser;
        stlIni    sSystem;
        // Both flags start as true, so a "-" in the result means that the call itself cleared the
        // flag.
        stlBool   sUserOpened   = STL_TRUE;
        stlBool   sSystemOpened = STL_TRUE;
        stlStatus sStatus;

        STL_INIT_ERROR_STACK( &mErrorStack );
        sStatus = stlOpenOdbcIni( &sUser, &sUserOpened, &sSystem, &sSystemOpened, &mErrorStack );
        *aUserSource   = sUserOpened ? SourceOf( &sUser ) : "-";
        *aSystemSource = sSystemOpened ? SourceOf( &sSystem ) : "-";
        // Runs after failures too, with whatever the flags say. An error pushed by the open stays
        // on the stack, and the callers check it afterwards.
        EXPECT_EQ( stlCloseOdbcIni( &sUser, sUserOpened, &sSystem, sSystemOpened, &mErrorStack ), STL_SUCCESS );
        return sStatus;
    }

    static std::string SourceOf( stlIni * aIni )
    {
        stlErrorStack  sStack;
        stlIniObject * sObject = NULL;
        stlBool        sFound  = STL_FALSE;
        // "?" is returned when the file was opened but has no [dsn] or no Source, which keeps that
        // case apart from "-" for a file not opened.
        char           sValue[STL_INI_PROPERTY_VALUE_SIZE] = "?";

        STL_INIT_ERROR_STACK( &sStack );
        (void)stlFindIniObject( aIni, "dsn", &sFound, &sObject, &sStack );
        if( sFound )
        {
            (void)stlFindIniProperty( sObject, "Source", sValue, &sFound, &sStack );
        }
        return sValue;
    }

    std::string WriteDsn( const std::string & aRelativePath, const std::string & aSource )
    {
        // Paths such as "user/my.ini" need their directory before the file can be written.
        std::filesystem::create_directories( std::filesystem::path( mDir.File( aRelativePath ) ).parent_path() );
        return mDir.Write( aRelativePath, "[dsn]\nSource=" + aSource + "\n" );
    }

    StlEnvGuard mEnv;
};

TEST_F( StlOdbcIniTest, UserFileIsOdbciniElseTheHomeFileAndSystemFileIsUnderOdbcsysini )
{
    std::string sUserFile = WriteDsn( "user/my.ini", "odbcini" );
    WriteDsn( "sys/odbc.ini", "odbcsysini" );
    WriteDsn( "home/.odbc.ini", "home" );

    struct passwd * sEntry = getpwuid( getuid() );
    ASSERT_NE( sEntry, nullptr );
    // getpwuid returns storage that later calls may overwrite, so the directory is copied out at
    // once.
    std::string sPasswdHome = sEntry->pw_dir;
    // If the account running the test has its own .odbc.ini, the case with ODBCINI unset would
    // open that file, so that case is left out further down.
    bool sPasswdHomeHasFile = access( ( sPasswdHome + "/.odbc.ini" ).c_str(), F_OK ) == 0;

    struct Case
    {
        const char *               mName;
        std::optional<std::string> mOdbcIni;
        std::optional<std::string> mOdbcSysIni;
        const char *               mUser;
        const char *               mSystem;
    };
    // A file that does not exist is not an error: the call succeeds and the flag stays false. In
    // the second row home/.odbc.ini does exist, so "-" shows that a set ODBCINI is final.
    const Case sCases[] = {
        { "both variables name existing files", sUserFile, mDir.File( "sys" ), "odbcini", "odbcsysini" },
        { "ODBCINI naming a missing file does not fall back",
          mDir.File( "user/absent.ini" ), mDir.File( "sys" ), "-", "odbcsysini" },
        { "ODBCSYSINI naming a directory without odbc.ini", sUserFile, "/tmp/x-does-not-exist", "odbcini", "-" },
    };

    for( const Case & sCase : sCases )
    {
        std::string sUser;
        std::string sSystem;
        mEnv.Set( "ODBCINI", sCase.mOdbcIni );
        mEnv.Set( "ODBCSYSINI", sCase.mOdbcSysIni );
        // This directory holds a .odbc.ini, so a lookup that wrongly went to $HOME would answer
        // "home".
        mEnv.Set( "HOME", mDir.File( "home" ) );
        ASSERT_EQ( OpenOdbc( &sUser, &sSystem ), STL_SUCCESS ) << sCase.mName;
        EXPECT_EQ( sUser, sCase.mUser ) << sCase.mName;
        EXPECT_EQ( sSystem, sCase.mSystem ) << sCase.mName;
    }

    /* ODBCSYSINI naming a file: the system file cannot be checked */
    {
        std::string sUser;
        std::string sSystem;
        // A path below a regular file gives errno 20, ENOTDIR. Unlike a file that is merely
        // absent, this fails the whole call.
        std::string sUnder = mDir.File( "sys/odbc.ini/odbc.ini" );
        mEnv.Set( "ODBCINI", sUserFile );
        mEnv.Set( "ODBCSYSINI", mDir.File( "sys/odbc.ini" ) );
        EXPECT_EQ( OpenOdbc( &sUser, &sSystem ), STL_FAILURE );
        EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_CHECK_FILE, "failed to check file (" + sUnder + ")",
                                     "stfExist() returned errno(20)" ) );
        /* the user file read before the failure is not left open */
        EXPECT_EQ( sUser, "-" );
        EXPECT_EQ( sSystem, "-" );
    }

    /* ODBCINI unset: the home directory of the user's passwd entry, not $HOME */
    if( !sPasswdHomeHasFile && sPasswdHome != mDir.File( "home" ) )
    {
        std::string sUser;
        std::string sSystem;
        // HOME still points at the test's home directory from the loop above, so the "-" expected
        // here shows that it was not consulted.
        mEnv.Set( "ODBCINI", std::nullopt );
        mEnv.Set( "ODBCSYSINI", mDir.File( "sys" ) );
        ASSERT_EQ( OpenOdbc( &sUser, &sSystem ), STL_SUCCESS );
        EXPECT_EQ( sUser, "-" );
        EXPECT_EQ( sSystem, "odbcsysini" );
    }

    /* ODBCSYSINI unset: /etc/odbc.ini, which this test only expects to be absent */
    if( access( "/etc/odbc.ini", F_OK ) != 0 )
    {
        std::string sUser;
        std::string sSystem;
        mEnv.Set( "ODBCINI", sUserFile );
        mEnv.Set( "ODBCSYSINI", std::nullopt );
        ASSERT_EQ( OpenOdbc( &sUser, &sSystem ), STL_SUCCESS );
        EXPECT_EQ( sSystem, "-" );
    }
}

TEST_F( StlOdbcIniTest, AUserWithoutAPasswdEntryUsesHomeOrNoUserFile )
{
    const uid_t sUnknownUser = 54321;
    // Root is needed to switch to another user, and the number is of use only if no account has
    // it, because a passwd entry would supply the home directory.
    if( geteuid() != 0 || getpwuid( sUnknownUser ) != NULL )
    {
        GTEST_SKIP() << "needs root and a user id without a passwd entry";
    }

    WriteDsn( "home/.odbc.ini", "home" );
    WriteDsn( "sys/odbc.ini", "odbcsysini" );
    // The calls under test run as another user, who must be able to pass through this directory
    // and read both files.
    std::filesystem::permissions( mDir.Path(), std::filesystem::perms::all );
    std::filesystem::permissions( mDir.File( "home/.odbc.ini" ), std::filesystem::perms::all );
    std::filesystem::permissions( mDir.File( "sys/odbc.ini" ), std::filesystem::perms::all );

    struct Case
    {
        const char *               mName;
        std::optional<std::string> mHome;
        const char *               mUser;
    };
    // "sys" holds an odbc.ini without the leading dot, so as $HOME it has no user file. An empty
    // $HOME gives the same result as none.
    const Case sCases[] = {
        { "$HOME with a .odbc.ini", mDir.File( "home" ), "home" },
        { "$HOME without one", mDir.File( "sys" ), "-" },
        { "no $HOME: no user file at all", std::nullopt, "-" },
        { "an empty $HOME: no user file at all", std::string( "" ), "-" },
    };

    for( const Case & sCase : sCases )
    {
        mEnv.Set( "ODBCINI", std::nullopt );
        mEnv.Set( "ODBCSYSINI", mDir.File( "sys" ) );
        mEnv.Set( "HOME", sCase.mHome );
        std::string sExpectUser = sCase.mUser;

        // The callback answers with a number that tells what went wrong: 1 for a failed call, 2
        // for the wrong user file, 3 for the wrong system file, 0 when all is as expected.
        int sResult = StlRunAsUnprivileged( [&]() {
            std::string sUser;
            std::string sSystem;
            if( OpenOdbc( &sUser, &sSystem ) != STL_SUCCESS )
            {
                return 1;
            }
            if( sUser != sExpectUser )
            {
                return 2;
            }
            return ( sSystem == "odbcsysini" ) ? 0 : 3;
        }, sUnknownUser );
        EXPECT_EQ( sResult, 0 ) << sCase.mName;
    }
}

TEST_F( StlOdbcIniTest, ABadSystemFileFailsTheCallAndClosesTheUserFile )
{
    std::string sUserFile = WriteDsn( "user/my.ini", "odbcini" );
    std::filesystem::create_directories( mDir.File( "badsys" ) );
    std::string sBad = mDir.Write( "badsys/odbc.ini", "Source=before any section\n" );
    stlIni      sUser;
    stlIni      sSystem;
    stlBool     sUserOpened   = STL_FALSE;
    // Starts as true, so the false expected after the failure has to come from the call.
    stlBool     sSystemOpened = STL_TRUE;

    mEnv.Set( "ODBCINI", sUserFile );
    mEnv.Set( "ODBCSYSINI", mDir.File( "badsys" ) );

    // Called directly, not through OpenOdbc, because the test is about the flags the failed call
    // leaves behind.
    EXPECT_EQ( stlOpenOdbcIni( &sUser, &sUserOpened, &sSystem, &sSystemOpened, &mErrorStack ), STL_FAILURE );
    EXPECT_TRUE( StlHasOneError( &mErrorStack, STL_ERRCODE_INVALID_INI_FILE_FORMAT, "invalid INI file format",
                                 sBad + ":1" ) );
    /* a caller that frees by the flags finds nothing left to free, and nothing leaks */
    EXPECT_FALSE( sUserOpened );
    EXPECT_FALSE( sSystemOpened );
    // With both flags false there is nothing to close, and that still counts as success.
    EXPECT_EQ( stlCloseOdbcIni( &sUser, sUserOpened, &sSystem, sSystemOpened, &mErrorStack ), STL_SUCCESS );
}

TEST_F( StlOdbcIniTest, EnvironmentValuesOf4096CharactersFail )
{
    std::string sUser;
    std::string sSystem;

    // The slash and 4095 letters make 4096 characters. The call fails with the truncation code
    // instead of using a shortened path.
    mEnv.Set( "ODBCINI", "/" + std::string( 4095, 'e' ) );
    EXPECT_EQ( OpenOdbc( &sUser, &sSystem ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_TRUNCATION );
    EXPECT_EQ( sUser, "-" );
    EXPECT_EQ( sSystem, "-" );

    // A missing user file is not an error, so the failure that follows can only come from
    // ODBCSYSINI.
    mEnv.Set( "ODBCINI", mDir.File( "absent" ) );
    mEnv.Set( "ODBCSYSINI", "/" + std::string( 4095, 's' ) );
    EXPECT_EQ( OpenOdbc( &sUser, &sSystem ), STL_FAILURE );
    EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), STL_ERRCODE_TRUNCATION );
}

} /* namespace */

namespace
{

/* The items of a connection string as "KEY=VALUE|...", then "!" and what is wrong when it is malformed. */
std::string ReadConnString( const char * aText )
{
    // The parser takes a pointer to writable text, so it gets a copy and not the literal. The copy
    // lives until the function returns, longer than any key or value pointer used here.
    std::string sCopy = aText;
    stlChar *   sCursor = sCopy.data();
    stlChar *   sKey = NULL;
    stlChar *   sValue = NULL;
    std::string sItems;
    stlInt32    sResult;

    // There are two ways out: an OK result with a null key is the end of the string, and any other
    // result is a malformed item. The key is looked at only after an OK.
    while( ( ( sResult = stlNextConnStringItem( &sCursor, &sKey, &sValue ) ) == STL_CONN_STRING_OK ) &&
           ( sKey != NULL ) )
    {
        sItems += std::string( sKey ) + "=" + sValue + "|";
    }
    if( sResult != STL_CONN_STRING_OK )
    {
        // The key is added only when the parser gave one. "UID=x;broken" ends in "!1" with no key,
        // so the UID of the item before must not be left in sKey.
        sItems += "!" + std::to_string( sResult ) + ( sKey != NULL ? std::string( " " ) + sKey : "" );
    }
    return sItems;
}

TEST( StlConnStringTest, ItemsSplitAtSemicolonsOutsideBracesWithDoubledClosingBraces )
{
    // Braces count only at the start of a value, so a{b}c is plain text. Inside them }} stands for
    // one } and a single } closes: in {}}}}} two pairs give }} and the fifth brace closes. In {a}}
    // the pair is used up as a }, so nothing closes it and the result is 2. Blanks are not
    // trimmed, which is why one after the closing brace is an error.
    const struct
    {
        const char * mText;
        const char * mItems;
    } sCases[] = {
        { "", "" },
        { ";;;", "" },
        { "DSN=a", "DSN=a|" },
        { "DSN=a;UID=b;", "DSN=a|UID=b|" },
        { ";DSN=a;;UID=b", "DSN=a|UID=b|" },
        { "PWD=", "PWD=|" },
        { "PWD=a=b", "PWD=a=b|" },
        { " UID = x ", " UID = x |" },
        { "PWD={a;b}", "PWD=a;b|" },
        { "PWD={a;b};UID=c", "PWD=a;b|UID=c|" },
        { "PWD={a}}b}", "PWD=a}b|" },
        { "PWD={}}}", "PWD=}|" },
        { "PWD={}}}}}", "PWD=}}|" },
        { "PWD={}", "PWD=|" },
        { "PWD={{}", "PWD={|" },
        { "PWD={x=y;z}", "PWD=x=y;z|" },
        { "PWD=a{b}c", "PWD=a{b}c|" },
        { "PWD=a}b", "PWD=a}b|" },
        /* malformed: an unclosed brace, text after the closing one, an item without "=" */
        { "PWD={a", "!2 PWD" },
        { "UID=x;PWD={a;b", "UID=x|!2 PWD" },
        { "PWD={a}}", "!2 PWD" },
        { "PWD={a}b;UID=x", "!3 PWD" },
        { "PWD={a} ", "!3 PWD" },
        { "UID=x;broken;PWD=y", "UID=x|!1" },
        { "broken", "!1" },
    };

    for( const auto & sCase : sCases )
    {
        // The input is printed with a failure, since the rows have no names.
        EXPECT_EQ( ReadConnString( sCase.mText ), sCase.mItems ) << sCase.mText;
    }
}

} // namespace
