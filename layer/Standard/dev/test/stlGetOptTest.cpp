/*
 * stlGetOptTest.cpp: the option scanner's long and short forms, its end of
 * options (11003) and its errors (11000).
 */
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <stl.h>

namespace
{

// The third field tells whether an option takes a value: 1 for "dsn", 0 for "help". A NULL name
// makes a row reachable by its letter alone, and the row with neither name nor letter ends the
// table. "dsn" is a prefix of "dsn-list" on purpose, so a scanner that compared just the start of
// a name would pick the wrong row.
const stlLongOption gTestOptions[] =
{
    { "dsn",      's', 1, "dsn string" },
    { "dsn-list", 'L', 0, "list dsns" },
    { "help",     'h', 0, "print help" },
    { NULL,       'x', 1, "letter only, with a value" },
    { NULL,       'q', 0, "letter only" },
    { NULL,       0,   0, NULL }
};

/* One scanner call's outcome: an option, the end (11003) or an error (11000). */
struct ScanStep
{
    stlInt32    mErrorCode;   /* 0 for success */
    // For a failing step 0 means that the letter is not compared; for a successful step the letter
    // must match exactly.
    stlChar     mOption;
    const char *mValue;       /* NULL when absent */
    // Index into the full argument array, where 0 is the program name, so a scan that has taken
    // one argument stands at 2.
    stlInt32    mIndexAfter;
};

// The steps are successive calls on one scanner state, so each step depends on where the one
// before it left off.
struct ScanCase
{
    const char *           mName;
    std::vector<const char *> mArgs;     /* without the program name */
    std::vector<ScanStep>  mSteps;
};

constexpr stlInt32 OK  = 0;
constexpr stlInt32 END = STL_ERRCODE_EOF;
constexpr stlInt32 BAD = STL_ERRCODE_INVALID_ARGUMENT;

// Builds what main() would receive: { "-s", "X" } becomes { "prog", "-s", "X", NULL }. The entries
// are the caller's pointers, not copies of the text.
std::vector<const char *> MakeArgv( const std::vector<const char *> & aArgs )
{
    std::vector<const char *> sArgv;

    sArgv.push_back( "prog" );
    sArgv.insert( sArgv.end(), aArgs.begin(), aArgs.end() );
    sArgv.push_back( NULL );
    return sArgv;
}

/* Runs the steps with one scanner; every failure leaves one level-1 entry without detail. */
template <typename Scan>
void RunSteps( const ScanCase & aCase, Scan aScan )
{
    // The scan calls below get the state and not this array, so it lives until the last step has
    // run.
    std::vector<const char *> sArgv = MakeArgv( aCase.mArgs );
    stlGetOptionState         sState;
    stlErrorStack             sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // The closing NULL is not counted: for { "-s", "X" } the array has 4 entries and the count
    // passed is 3.
    ASSERT_EQ( stlInitGetOption( &sState, (stlInt32)sArgv.size() - 1, sArgv.data(), &sErrorStack ),
               STL_SUCCESS );
    EXPECT_EQ( sState.mIndex, 1 );

    for( size_t i = 0; i < aCase.mSteps.size(); i++ )
    {
        const ScanStep & sStep  = aCase.mSteps[i];
        // Cleared before every call, while the state carries on. A letter expected together with
        // END or BAD must therefore have been written by that very call, not left from the step
        // before.
        stlChar          sOpt   = 0;
        const stlChar *  sValue = NULL;

        SCOPED_TRACE( std::string( aCase.mName ) + ", step " + std::to_string( i ) );
        // Starting from an empty stack makes the depth of 1 checked below count this step's error
        // alone.
        STL_INIT_ERROR_STACK( &sErrorStack );

        stlStatus sStatus = aScan( &sState, &sOpt, &sValue, &sErrorStack );

        if( sStep.mErrorCode == OK )
        {
            // A fatal check leaves RunSteps, because later steps would start from a wrong
            // position. The calling test still goes on with its next case.
            ASSERT_EQ( sStatus, STL_SUCCESS );
            EXPECT_EQ( stlGetErrorStackDepth( &sErrorStack ), 0 );
            EXPECT_EQ( sOpt, sStep.mOption );
            // An absent value and an empty one are told apart: "--help" must give NULL, while
            // "--dsn=" must give a pointer to "".
            if( sStep.mValue == NULL )
            {
                EXPECT_EQ( sValue, nullptr );
            }
            else
            {
                ASSERT_NE( sValue, nullptr );
                EXPECT_STREQ( sValue, sStep.mValue );
            }
        }
        else
        {
            ASSERT_EQ( sStatus, STL_FAILURE );
            ASSERT_EQ( stlGetErrorStackDepth( &sErrorStack ), 1 );
            EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), sStep.mErrorCode );
            EXPECT_EQ( stlGetLastErrorData( &sErrorStack )->mErrorLevel, STL_ERROR_LEVEL_ABORT );
            EXPECT_STREQ( stlGetLastDetailErrorMessage( &sErrorStack ), "" );
            if( sStep.mOption != 0 )
            {
                EXPECT_EQ( sOpt, sStep.mOption );
            }
        }
        EXPECT_EQ( sState.mIndex, sStep.mIndexAfter );
    }
}

// Binds the option table, so that RunSteps can drive the long scanner and the plain one through
// the same four parameters.
stlStatus ScanLong( stlGetOptionState * aState,
                    stlChar           * aOpt,
                    const stlChar    ** aValue,
                    stlErrorStack     * aErrorStack )
{
    return stlGetOptionLong( aState, gTestOptions, aOpt, aValue, aErrorStack );
}

// The index shows how much was consumed: "--dsn=X" is one argument and moves it from 1 to 2, while
// "--dsn X" takes two and moves it to 3. The argument after an option that needs a value is taken
// as it stands, so in "--dsn --help" the value is "--help".
TEST( stlGetOptionLong, LongAndShortFormsGiveTheRowLetterAndValue )
{
    const std::vector<ScanCase> sCases =
    {
        { "--dsn=X",          { "--dsn=X" },          { { OK, 's', "X", 2 },  { END, 0, NULL, 2 } } },
        { "--dsn= empty",     { "--dsn=" },           { { OK, 's', "", 2 },   { END, 0, NULL, 2 } } },
        { "--dsn X",          { "--dsn", "X" },       { { OK, 's', "X", 3 },  { END, 0, NULL, 3 } } },
        { "-sX",              { "-sX" },              { { OK, 's', "X", 2 },  { END, 0, NULL, 2 } } },
        { "-s X",             { "-s", "X" },          { { OK, 's', "X", 3 },  { END, 0, NULL, 3 } } },
        { "--help",           { "--help" },           { { OK, 'h', NULL, 2 }, { END, 0, NULL, 2 } } },
        { "-h",               { "-h" },               { { OK, 'h', NULL, 2 }, { END, 0, NULL, 2 } } },
        { "letter-only rows", { "-xV", "-q" },        { { OK, 'x', "V", 2 },  { OK, 'q', NULL, 3 },
                                                         { END, 0, NULL, 3 } } },
        { "value that looks like an option", { "--dsn", "--help" },
                                                      { { OK, 's', "--help", 3 } } },
        { "dsn-list is not dsn", { "--dsn-list" },    { { OK, 'L', NULL, 2 } } },
        { "dsn is not dsn-list", { "--dsn=a", "--dsn-list" },
                                                      { { OK, 's', "a", 2 },  { OK, 'L', NULL, 3 } } },
    };

    for( const ScanCase & sCase : sCases )
    {
        RunSteps( sCase, ScanLong );
    }
}

// Asking again at the end must give the same answer at the same index. With "-h user" both END
// steps stay at 2, so the caller finds "user" there.
TEST( stlGetOptionLong, EndsAtTheFirstNonOptionWithoutAdvancing )
{
    const std::vector<ScanCase> sCases =
    {
        { "no arguments",      {},                    { { END, 0, NULL, 1 }, { END, 0, NULL, 1 } } },
        { "user after option", { "-h", "user" },      { { OK, 'h', NULL, 2 }, { END, 0, NULL, 2 },
                                                         { END, 0, NULL, 2 } } },
        { "empty argument",    { "" },                { { END, 0, NULL, 1 } } },
    };

    for( const ScanCase & sCase : sCases )
    {
        RunSteps( sCase, ScanLong );
    }
}

// The index moves past the rejected argument, which is what lets a caller continue. In the last
// case "--nope" fails and leaves 2, "-h" is then read and leaves 3, and "x" ends the scan at 3.
TEST( stlGetOptionLong, UnknownMissingOrUnwantedValuesAreInvalidArguments )
{
    const std::vector<ScanCase> sCases =
    {
        { "--dsn last",        { "--dsn" },           { { BAD, 0, NULL, 2 } } },
        { "-s last",           { "-s" },              { { BAD, 0, NULL, 2 } } },
        { "--help=1",          { "--help=1" },        { { BAD, 0, NULL, 2 } } },
        { "--help= empty",     { "--help=" },         { { BAD, 0, NULL, 2 } } },
        { "-hx",               { "-hx" },             { { BAD, 0, NULL, 2 } } },
        { "bare --",           { "--" },              { { BAD, 0, NULL, 2 } } },
        { "bare -",            { "-" },               { { BAD, 0, NULL, 2 } } },
        { "unknown long",      { "--nope" },          { { BAD, 0, NULL, 2 } } },
        { "prefix of a name",  { "--ds" },            { { BAD, 0, NULL, 2 } } },
        { "unknown letter",    { "-z" },              { { BAD, 0, NULL, 2 } } },
        /* the state stays usable: the caller may go on after an error */
        { "scan goes on",      { "--nope", "-h", "x" },
                                                      { { BAD, 0, NULL, 2 }, { OK, 'h', NULL, 3 },
                                                         { END, 0, NULL, 3 } } },
    };

    for( const ScanCase & sCase : sCases )
    {
        RunSteps( sCase, ScanLong );
    }
}

// "-h" takes the index from 1 to 2, "user" at 2 ends the scan without moving it, the caller steps
// to 3, and "--dsn=D" is read from there.
TEST( stlGetOptionLong, CallerMaySkipANonOptionAndScanOn )
{
    const char *      sArgv[] = { "prog", "-h", "user", "--dsn=D", NULL };
    stlGetOptionState sState;
    stlErrorStack     sErrorStack;
    stlChar           sOpt;
    const stlChar *   sValue;

    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( stlInitGetOption( &sState, 4, sArgv, &sErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetOptionLong( &sState, gTestOptions, &sOpt, &sValue, &sErrorStack ), STL_SUCCESS );
    ASSERT_EQ( stlGetOptionLong( &sState, gTestOptions, &sOpt, &sValue, &sErrorStack ), STL_FAILURE );
    ASSERT_STREQ( sArgv[sState.mIndex], "user" );

    /* the caller removes the end entry, skips the argument and goes on */
    (void)stlPopError( &sErrorStack );
    // The scanner reads its position from this field, so the caller may move it between calls.
    sState.mIndex++;
    ASSERT_EQ( stlGetOptionLong( &sState, gTestOptions, &sOpt, &sValue, &sErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sOpt, 's' );
    EXPECT_STREQ( sValue, "D" );
    EXPECT_EQ( stlGetErrorStackDepth( &sErrorStack ), 0 );
}

// Inside a cluster the index stays on the argument until its last letter is used. For "-ac" the
// letter 'a' leaves 1 and 'c' leaves 2; "-bV" then leaves 3, and "-b W" takes two arguments and
// leaves 5. "--" and "--long" are consumed when they end the scan, while a lone "-" is not.
TEST( stlGetOption, ClustersValuesAndEnd )
{
    // In "ab:c" the colon marks 'b' as taking a value; the colon itself is not an option letter,
    // as the "-:" case checks.
    auto sScan = []( stlGetOptionState * aState,
                     stlChar           * aOpt,
                     const stlChar    ** aValue,
                     stlErrorStack     * aErrorStack )
    {
        return stlGetOption( aState, "ab:c", aOpt, aValue, aErrorStack );
    };

    const std::vector<ScanCase> sCases =
    {
        { "-ac -bV -b W",   { "-ac", "-bV", "-b", "W" },
                            { { OK, 'a', NULL, 1 }, { OK, 'c', NULL, 2 }, { OK, 'b', "V", 3 },
                              { OK, 'b', "W", 5 }, { END, 'b', NULL, 5 } } },
        { "value rest of cluster", { "-abXY", "-c" },
                            { { OK, 'a', NULL, 1 }, { OK, 'b', "XY", 2 }, { OK, 'c', NULL, 3 },
                              { END, 'c', NULL, 3 } } },
        { "-- ends",        { "--", "x" },        { { END, 0, NULL, 2 }, { END, 0, NULL, 2 } } },
        { "--long ends",    { "-a", "--long", "x" },
                            { { OK, 'a', NULL, 2 }, { END, 'a', NULL, 3 } } },
        { "non-option ends", { "-a", "file", "-c" },
                            { { OK, 'a', NULL, 2 }, { END, 'a', NULL, 2 } } },
        { "lone dash ends", { "-", "-a" },        { { END, '-', NULL, 1 }, { END, '-', NULL, 1 } } },
        { "missing value",  { "-b" },             { { BAD, 'b', NULL, 2 }, { END, 'b', NULL, 2 } } },
        { "unknown letter mid cluster", { "-zc" },
                            { { BAD, 'z', NULL, 1 }, { OK, 'c', NULL, 2 } } },
        { "unknown letter ends cluster", { "-az", "-c" },
                            { { OK, 'a', NULL, 1 }, { BAD, 'z', NULL, 2 }, { OK, 'c', NULL, 3 } } },
        { "colon is no option", { "-:" },        { { BAD, ':', NULL, 2 } } },
        { "dash inside a cluster", { "-a-", "x" },
                            { { OK, 'a', NULL, 1 }, { BAD, '-', NULL, 2 }, { END, '-', NULL, 2 } } },
    };

    for( const ScanCase & sCase : sCases )
    {
        RunSteps( sCase, sScan );
    }
}

}  // namespace
