/*
 * ztqConnStringTest.cpp: the tool's own reading of --conn-string: braced
 * values unwrapped as the driver reads them, a malformed string refused,
 * and its passwords hidden wherever the string is shown.
 */
#include <cstdlib>
#include <string>
#include <gtest/gtest.h>
#include <ztqDef.h>
#include <ztqOptions.h>
#include <ztqRecognize.h>
#include <ztqSettingsFile.h>

namespace
{

// Runs the tool's own connection string code on tables of strings with fixed expected results. The
// fixture points the ODBC settings at a fresh temporary directory, so the user names and passwords
// looked up through a DSN item come from files the tests wrote. The string and the DSN name are
// program globals, which SetUp and TearDown set and put back around each fixture test. Parsing,
// refusal and masking are checked separately, and masking needs no fixture because it works only
// on the text passed in.
class ConnStringTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
        STL_INIT_ERROR_STACK( &mErrorStack );
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char sDir[] = "/tmp/ztqConnStringTestXXXXXX";
        ASSERT_NE( mkdtemp( sDir ), nullptr );
        mDir = sDir;
        // The two sections hold different values, so a result shows which one was read. CELLAR has
        // no PWD, which lets a case take its user from the file and its password from the string.
        WriteFile( "user.ini", "[ORCHARD]\nUID=pear\nPWD=quince\n[CELLAR]\nUID=cask\n" );
        WriteFile( "odbc.ini", "" );
        setenv( "ODBCINI", ( mDir + "/user.ini" ).c_str(), 1 );
        setenv( "ODBCSYSINI", mDir.c_str(), 1 );
        // Neither ini file has this section, so a string without a DSN item, such as
        // HOST=h;PORT=1, must leave both results empty.
        stlStrncpy( gZtqDsn, "NOWHERE", sizeof( gZtqDsn ) );
    }

    void TearDown() override
    {
        gZtqConnString[0] = '\0';
        stlStrncpy( gZtqDsn, ZTQ_DEFAULT_DSN, sizeof( gZtqDsn ) );
        unsetenv( "ODBCINI" );
        unsetenv( "ODBCSYSINI" );
        std::string sCommand = "rm -rf '" + mDir + "'";
        EXPECT_EQ( system( sCommand.c_str() ), 0 );
        STL_IGNORE( dtlTerminate() );
    }

    void WriteFile( const std::string & aName, const std::string & aText )
    {
        FILE * sFile = fopen( ( mDir + "/" + aName ).c_str(), "w" );
        ASSERT_NE( sFile, nullptr );
        fputs( aText.c_str(), sFile );
        fclose( sFile );
    }

    std::string   mDir;
    stlErrorStack mErrorStack;
};

/* The user name and password the tool finds in a connection string, a DSN item reading its section. */
TEST_F( ConnStringTest, BracedValuesAreUnwrappedAsTheDriverReadsThem )
{
    const struct
    {
        const char * mConnString;
        const char * mUser;
        const char * mPassword;
    } sCases[] = {
        { "UID=fig;PWD=plum", "fig", "plum" },
        { "PWD={plum}", "", "plum" },
        { "UID=fig;PWD={a;b}", "fig", "a;b" },
        { "UID=fig;PWD={a}}b}", "fig", "a}b" },
        { "UID=fig;PWD={}}}", "fig", "}" },
        { "UID=fig;PWD={{x}", "fig", "{x" },
        { "UID=fig;PWD={}", "fig", "" },
        { "UID={f;g};PWD={p=q;r}", "f;g", "p=q;r" },
        { "PWD={a;UID=mallory};UID=fig", "fig", "a;UID=mallory" },
        { ";;UID=fig;;PWD=plum;;", "fig", "plum" },
        /* a data source named in braces is read like any other */
        { "DSN={ORCHARD}", "pear", "quince" },
        { "DSN={CELLAR};PWD={b;arrel}", "cask", "b;arrel" },
        { "PWD={b;arrel};DSN=ORCHARD", "pear", "quince" },
        { "HOST=h;PORT=1", "", "" },
    };

    // Inside braces a doubled closing brace stands for one and a semicolon is plain text: {a}}b}
    // gives a}b, {}}} gives a single closing brace, and {a;UID=mallory} stays one password, so the
    // user is still fig.
    for( const auto & sCase : sCases )
    {
        stlChar sUser[ZTQ_MAX_USER_NAME_SIZE] = "";
        stlChar sPassword[ZTQ_MAX_PASSWORD_SIZE] = "";
        stlBool sFound = STL_FALSE;

        // ztqFindIniAuthInfo takes no string argument, so the case has to be placed in the global
        // before the lookup.
        stlStrncpy( gZtqConnString, sCase.mConnString, sizeof( gZtqConnString ) );
        EXPECT_EQ( ztqCheckConnString( gZtqConnString, &mErrorStack ), STL_SUCCESS ) << sCase.mConnString;
        ASSERT_EQ( ztqFindIniAuthInfo( sUser, sPassword, &sFound, &mErrorStack ), STL_SUCCESS ) << sCase.mConnString;
        EXPECT_STREQ( sUser, sCase.mUser ) << sCase.mConnString;
        EXPECT_STREQ( sPassword, sCase.mPassword ) << sCase.mConnString;
        /* the check reads a copy: the string itself goes to the driver as it was given */
        EXPECT_STREQ( gZtqConnString, sCase.mConnString );
    }
}

// In PWD={a}} the two closing braces count as one literal brace, so the value never ends and is
// refused as unclosed. A space after the closing brace is refused too. No expected message repeats
// any text of the value.
TEST_F( ConnStringTest, AMalformedStringIsRefusedNamingTheKeyNeverAValue )
{
    const struct
    {
        const char * mConnString;
        const char * mMessage;
    } sCases[] = {
        { "UID=fig;PWD={plum", "invalid connection string: the braced value of PWD has no closing brace" },
        { "PWD={a}}", "invalid connection string: the braced value of PWD has no closing brace" },
        { "DSN={ORCHARD;UID=fig", "invalid connection string: the braced value of DSN has no closing brace" },
        { "PWD={plum}x;UID=fig", "invalid connection string: the braced value of PWD is followed by more than ';'" },
        { "PWD={a} ;UID=fig", "invalid connection string: the braced value of PWD is followed by more than ';'" },
        { "UID=fig;plum", "invalid connection string: an item has no '='" },
        { "UID=fig;plum;PWD=x", "invalid connection string: an item has no '='" },
    };

    for( const auto & sCase : sCases )
    {
        // Emptied for each case, so the code and message read below belong to this string and not
        // to the one before.
        STL_INIT_ERROR_STACK( &mErrorStack );
        EXPECT_EQ( ztqCheckConnString( sCase.mConnString, &mErrorStack ), STL_FAILURE ) << sCase.mConnString;
        EXPECT_EQ( stlGetLastErrorCode( &mErrorStack ), ZTQ_ERRCODE_INVALID_CONN_STRING );
        EXPECT_STREQ( stlGetLastErrorMessage( &mErrorStack ), sCase.mMessage ) << sCase.mConnString;
    }
}

// Each character between the braces becomes one star, doubled braces included: {a}};b} hides five
// characters and keeps its outer braces. With no closing brace, as in PWD={a}}, everything after
// the opening one is hidden. The semicolon within the UID value starts no new item, so the real
// PWD after it is still found.
TEST( ConnStringMaskTest, ABracedPasswordIsHiddenToItsClosingBrace )
{
    const struct
    {
        const char * mText;
        const char * mMasked;
    } sCases[] = {
        { "PWD={a}};b};UID=u", "PWD={*****};UID=u" },
        { "PWD={}}}}};UID=u", "PWD={****};UID=u" },
        { "UID={x}};y};PWD=z", "UID={x}};y};PWD=*" },
        { "PWD={a}}", "PWD={***" },
    };

    for( const auto & sCase : sCases )
    {
        std::string sText = sCase.mText;
        ztqMaskPasswordValues( sText.data(), '*' );
        EXPECT_EQ( sText, sCase.mMasked ) << sCase.mText;
    }
}

}  // namespace
