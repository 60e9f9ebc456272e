/*
 * zlccOwedTest.cpp: the connection's ledger of owed answers alone, on a
 * connection that never talks to a server: what each of its changes does,
 * that every change keeps its invariant, and that the invariant fails each
 * relation broken on purpose.
 */
#include <zlTestSupport.h>
#include <zlDef.h>
#include <zlcc.h>

using namespace zltest;

namespace
{

class OwedLedgerTest : public EnvFixture
{
protected:
    zlcOwedQueue & Queue() { return Dbc()->mOwed; }
    zlcDbc * Dbc() { return (zlcDbc *)mDbc; }

    void Owe( zlcOwedKind aKind, stlInt64 aRow )
    {
        stlErrorStack sErrors;

        STL_INIT_ERROR_STACK( &sErrors );
        ASSERT_EQ( zlccReserveOwed( Dbc(), 1, &sErrors ), STL_SUCCESS );
        zlccOwe( Dbc(), aKind, aRow );
        EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );
    }

    /* A message of its rows' BindData and Execute answers, then the commit, sent. */
    void SendRows( stlInt64 aRows )
    {
        for( stlInt64 sRow = 1; sRow <= aRows; sRow++ )
        {
            Owe( ZLC_OWED_BIND_DATA, sRow );
            Owe( ZLC_OWED_EXECUTE, sRow );
        }
        Owe( ZLC_OWED_COMMIT, 0 );
        zlccOwedSending( Dbc() );
        EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );
        zlccOwedSent( Dbc() );
        EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );
    }

    void TakeAll()
    {
        while( zlccNextOwed( Dbc() ) != NULL )
        {
            zlccTakeOwed( Dbc() );
            EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );
        }
    }
};

/* The counters of a ledger, and whether they keep its invariant. */
struct Shape
{
    const char * mName;
    stlInt64     mCapacity;
    stlInt64     mCount;
    stlInt64     mSent;
    stlInt64     mNext;
    stlInt64     mDeferred;
    bool         mSound;
};

TEST( OwedLedgerInvariantTest, EachBrokenRelationFailsIt )
{
    zlcOwed     sEntries[8];
    const Shape sShapes[] = {
        { "empty", 0, 0, 0, 0, 0, true },
        { "written, none sent", 8, 3, 0, 0, 0, true },
        { "sent, none read", 8, 3, 3, 0, 0, true },
        { "sent and partly read", 8, 3, 3, 2, 0, true },
        { "read, and the next message written", 8, 5, 3, 3, 2, true },
        { "full to its room", 8, 8, 8, 8, 0, true },
        { "the next answer before the first", 8, 3, 3, -1, 0, false },
        { "read past what was sent", 8, 3, 2, 3, 0, false },
        { "sent past what was written", 8, 3, 4, 0, 0, false },
        { "written past its room", 8, 9, 0, 0, 0, false },
        { "written while answers are owed", 8, 5, 3, 2, 0, false },
        { "more deferred than written and unsent", 8, 5, 3, 3, 3, false },
        { "a negative deferred count", 8, 3, 0, 0, -1, false },
    };

    for( const Shape & sShape : sShapes )
    {
        SCOPED_TRACE( sShape.mName );
        zlcOwedQueue sQueue = { ( sShape.mCapacity > 0 ) ? sEntries : NULL, sShape.mCapacity, sShape.mCount,
                                sShape.mNext, sShape.mSent, sShape.mDeferred };
        EXPECT_EQ( zlccIsOwedSound( &sQueue ) == STL_TRUE, sShape.mSound );
    }

    /* room without entries */
    zlcOwedQueue sNoEntries = { NULL, 8, 0, 0, 0, 0 };
    EXPECT_EQ( zlccIsOwedSound( &sNoEntries ), STL_FALSE );
    /* more deferred commands waiting than the queue lets wait */
    zlcOwed      sMany[ZLCC_DEFERRED_MAX + 1];
    zlcOwedQueue sTooMany = { sMany, ZLCC_DEFERRED_MAX + 1, ZLCC_DEFERRED_MAX + 1, 0, 0, ZLCC_DEFERRED_MAX + 1 };
    EXPECT_EQ( zlccIsOwedSound( &sTooMany ), STL_FALSE );
}

/* A build that runs self-checks, as every test build does, stops at the first change that leaves the ledger unsound. */
TEST_F( OwedLedgerTest, AChangeLeavingTheLedgerUnsoundStopsABuildThatRunsSelfChecks )
{
#if defined( VEL_SELF_CHECKS )
    ASSERT_EQ( zlccIsOwedSound( &Queue() ), STL_TRUE );
    Queue().mSent = Queue().mCount + 1;
    EXPECT_DEATH( zlccShrinkOwed( Dbc() ), "zlccIsOwedSound" );
    Queue().mSent = Queue().mCount;
#else
    GTEST_SKIP() << "a build without self-checks";
#endif
}

TEST_F( OwedLedgerTest, AnswersAreOwedOnceTheirMessageLeftAndTakenInTheOrderWritten )
{
    Owe( ZLC_OWED_BIND_TYPE, 0 );
    Owe( ZLC_OWED_EXEC_DIRECT, 1 );
    Owe( ZLC_OWED_COMMIT, 0 );
    /* written, not sent: nothing is owed yet */
    EXPECT_EQ( zlccAllSent( Dbc() ), STL_FALSE );
    EXPECT_EQ( zlccNextOwed( Dbc() ), nullptr );

    /* a send that fails keeps what waits, at the front, for the next one */
    zlccOwedSending( Dbc() );
    EXPECT_EQ( Queue().mCount, 3 );
    EXPECT_EQ( zlccAllSent( Dbc() ), STL_FALSE );

    zlccOwedSending( Dbc() );
    zlccOwedSent( Dbc() );
    EXPECT_EQ( zlccAllSent( Dbc() ), STL_TRUE );
    std::vector<int> sKinds;
    while( zlccNextOwed( Dbc() ) != NULL )
    {
        sKinds.push_back( zlccNextOwed( Dbc() )->mKind );
        EXPECT_EQ( zlccCommitOwedNext( Dbc() ), ( sKinds.back() == ZLC_OWED_COMMIT ) ? STL_TRUE : STL_FALSE );
        zlccTakeOwed( Dbc() );
    }
    EXPECT_EQ( sKinds, ( std::vector<int>{ ZLC_OWED_BIND_TYPE, ZLC_OWED_EXEC_DIRECT, ZLC_OWED_COMMIT } ) );

    /* the next message's room takes back what was read */
    stlErrorStack sErrors;
    STL_INIT_ERROR_STACK( &sErrors );
    ASSERT_EQ( zlccReserveOwed( Dbc(), 1, &sErrors ), STL_SUCCESS );
    EXPECT_EQ( Queue().mCount, 0 );
    EXPECT_EQ( Queue().mNext, 0 );
    EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );
}

TEST_F( OwedLedgerTest, PlainRowsStopAtTheFirstAnswerThatIsNotARowsBindDataAndExecute )
{
    struct Case
    {
        const char * mName;
        stlInt64     mRows;
        stlInt64     mMost;
        stlInt64     mRun;
    };
    const Case sCases[] = {
        { "all of them", 3, 10, 3 },
        { "at most as many as asked", 5, 2, 2 },
        { "one row", 1, 64, 1 },
    };

    for( const Case & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        zlccForgetOwed( Dbc() );
        SendRows( sCase.mRows );
        ASSERT_EQ( zlccPlainRowRun( Dbc(), sCase.mMost ), sCase.mRun );
        for( stlInt64 i = 0; i < sCase.mRun; i++ )
        {
            EXPECT_EQ( zlccPlainRowOf( Dbc(), i ), i + 1 );
        }
        zlccTakePlainRows( Dbc(), sCase.mRun );
        EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );
        if( sCase.mRun == sCase.mRows )
        {
            /* the commit ends the run */
            EXPECT_EQ( zlccPlainRowRun( Dbc(), sCase.mMost ), 0 );
            EXPECT_EQ( zlccCommitOwedNext( Dbc() ), STL_TRUE );
        }
        TakeAll();
    }
}

TEST_F( OwedLedgerTest, ForgettingEmptiesItAndALargeOneIsFreedOnceRead )
{
    /* forgotten with answers owed and more written: a new session reads none of them */
    SendRows( 2 );
    zlccTakeOwed( Dbc() );
    zlccForgetOwed( Dbc() );
    EXPECT_EQ( zlccNextOwed( Dbc() ), nullptr );
    EXPECT_EQ( zlccAllSent( Dbc() ), STL_TRUE );
    EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );

    /* a large array's room is given back once every answer is read, not while one is owed */
    SendRows( ZLCC_OWED_KEPT );
    EXPECT_GT( Queue().mCapacity, ZLCC_OWED_KEPT );
    zlccShrinkOwed( Dbc() );
    EXPECT_GT( Queue().mCapacity, ZLCC_OWED_KEPT );
    TakeAll();
    zlccShrinkOwed( Dbc() );
    EXPECT_EQ( Queue().mCapacity, 0 );
    EXPECT_EQ( Queue().mEntries, nullptr );
    EXPECT_TRUE( zlccIsOwedSound( &Queue() ) );

    /* a small one keeps its room */
    SendRows( 2 );
    TakeAll();
    stlInt64 sRoom = Queue().mCapacity;
    zlccShrinkOwed( Dbc() );
    EXPECT_EQ( Queue().mCapacity, sRoom );
}

} // namespace
