/*
 * dtlInitializeTest.cpp: once-per-process set-up and the built-in vector.
 */
#include <dtlTestSupport.h>

using namespace dtltest;

namespace
{

// The assertions hold whichever test runs first in the process: the first call may do the set-up
// or may find it already done, and both layer flags must be on afterwards.
TEST( InitializeTest, SecondCallFindsTheFlagAndSucceeds )
{
    ASSERT_EQ( dtlInitialize(), STL_SUCCESS );
    EXPECT_TRUE( stlGetProcessInitialized( STL_LAYER_STANDARD ) );
    EXPECT_TRUE( stlGetProcessInitialized( STL_LAYER_DATATYPE ) );
    EXPECT_EQ( dtlInitialize(), STL_SUCCESS );
    EXPECT_EQ( dtlTerminate(), STL_SUCCESS );
    /* the layer stays usable after terminating */
    EXPECT_EQ( gDtlNoNLSVector.mGetCharSetIDFunc( NULL ), DTL_UTF8 );
}

TEST( InitializeTest, BuiltInVectorAnswersWithoutASession )
{
    stlErrorStack sErrorStack;
    // The pointer is given a known non-null address so that the check after the reallocation call
    // can tell whether the slot replaced it.
    void        * sBuffer = (void *)&sErrorStack;

    // The stack must be initialised before any call can report into it, and the last assertion
    // relies on its depth starting at 0.
    STL_INIT_ERROR_STACK( &sErrorStack );
    ASSERT_EQ( dtlInitializeForInternal( &sErrorStack ), STL_SUCCESS );

    EXPECT_EQ( gDtlNoNLSVector.mGetCharSetIDFunc( NULL ), DTL_UTF8 );
    EXPECT_EQ( gDtlNoNLSVector.mGetGMTOffsetFunc( NULL ), 32400 );
    EXPECT_STREQ( gDtlNoNLSVector.mGetDateFormatStringFunc( NULL ), "SYYYY-MM-DD HH24:MI:SS" );
    EXPECT_STREQ( gDtlNoNLSVector.mGetTimeFormatStringFunc( NULL ), "HH24:MI:SS.FF6" );
    EXPECT_STREQ( gDtlNoNLSVector.mGetTimeWithTimeZoneFormatStringFunc( NULL ), "HH24:MI:SS.FF6 TZH:TZM" );
    EXPECT_STREQ( gDtlNoNLSVector.mGetTimestampFormatStringFunc( NULL ), "SYYYY-MM-DD HH24:MI:SS.FF6" );
    EXPECT_STREQ( gDtlNoNLSVector.mGetTimestampWithTimeZoneFormatStringFunc( NULL ),
                  "SYYYY-MM-DD HH24:MI:SS.FF6 TZH:TZM" );
    // These assertions compare addresses, so the vector has to return the shared ODBC format
    // object itself and not an equal copy.
    EXPECT_EQ( gDtlNoNLSVector.mGetDateFormatInfoFunc( NULL ), gDtlNLSDateFormatInfoForODBC );
    EXPECT_EQ( gDtlNoNLSVector.mGetTimestampWithTimeZoneFormatInfoFunc( NULL ),
               gDtlNLSTimestampWithTimeZoneFormatInfoForODBC );
    EXPECT_NE( gDtlNLSTimeFormatInfoForODBC, nullptr );

    /* the reallocation slots succeed and change nothing */
    EXPECT_EQ( gDtlNoNLSVector.mReallocLongVaryingMemFunc( NULL, 100000, &sBuffer, &sErrorStack ), STL_SUCCESS );
    EXPECT_EQ( sBuffer, (void *)&sErrorStack );
    EXPECT_EQ( gDtlNoNLSVector.mReallocAndMoveLongVaryingMemFunc( NULL, NULL, 100000, &sErrorStack ), STL_SUCCESS );
    // A depth of 0 covers all the calls that were given this stack, the initialisation included:
    // success must not leave an entry behind.
    EXPECT_EQ( stlGetErrorStackDepth( &sErrorStack ), 0 );
}

} // namespace
