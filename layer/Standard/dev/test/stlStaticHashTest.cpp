/*
 * Static hash table over caller-linked elements, and the string hash.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <stl.h>

namespace
{

/* An element as a caller lays it out: some data, the link, the key. */
struct Item
{
    // This field keeps the link off the start of the element. Code that took the element's address
    // for the link's address would fail the tests.
    stlInt64          mValue;
    // The links hold addresses of whole Items, not of other links, which is why the walk in
    // bucketNames can cast mNext straight to Item *.
    stlStaticHashLink mLink;
    // The key lives inside the element and the table reaches it by offset. There is room for 23
    // characters and the NUL.
    stlChar           mName[24];
};

/* Bucket = the number after the first character, so tests pick the bucket. */
stlUInt32 hashByDigit( void * aKey, stlUInt32 aBucketCount )
{
    // With 5 buckets "a1" and "b1" both give 1 % 5 = 1 and share a bucket, while "t7" gives 7 % 5
    // = 2. The key needs at least one character before the number.
    return (stlUInt32)atoi( (const stlChar *)aKey + 1 ) % aBucketCount;
}

stlUInt32 hashByString( void * aKey, stlUInt32 aBucketCount )
{
    return stlGetHashValueString( (const stlChar *)aKey ) % aBucketCount;
}

stlInt32 compareName( void * aKeyA, void * aKeyB )
{
    return strcmp( (const stlChar *)aKeyA, (const stlChar *)aKeyB );
}

Item makeItem( const stlChar * aName, stlInt64 aValue = 0 )
{
    Item sItem;

    memset( &sItem, 0, sizeof( sItem ) );
    // A longer name is cut to 23 characters and still ends in a NUL, which compareName relies on.
    snprintf( sItem.mName, sizeof( sItem.mName ), "%s", aName );
    sItem.mValue = aValue;
    // The Item is handed back by value, so it must reach its final place before it is inserted.
    // From then on the bucket and its neighbours hold its address.
    return sItem;
}

stlStaticHashBucket * bucketsOf( stlStaticHash * aHash )
{
    // The bucket array starts directly behind the header, so stepping one whole stlStaticHash
    // forward reaches bucket 0.
    return (stlStaticHashBucket *)( aHash + 1 );
}

/* The names in a bucket from head to tail, checking the back links on the way. */
std::vector<std::string> bucketNames( stlStaticHash * aHash, stlUInt32 aIndex )
{
    std::vector<std::string> sNames;
    stlStaticHashBucket * sBucket = &bucketsOf( aHash )[aIndex];
    // Starting from NULL makes the first pass demand that the head has no predecessor. In an empty
    // bucket it stays NULL, and the check after the loop then demands an empty tail as well.
    Item * sPrev = NULL;

    for( Item * sItem = (Item *)sBucket->mFirst; sItem != NULL; sItem = (Item *)sItem->mLink.mNext )
    {
        EXPECT_EQ( sItem->mLink.mPrev, sPrev );
        sNames.push_back( sItem->mName );
        sPrev = sItem;
    }
    EXPECT_EQ( sBucket->mLast, sPrev );
    return sNames;
}

class StaticHashTest : public ::testing::TestWithParam<stlInt32>
{
protected:
    void SetUp() override
    {
        STL_INIT_ERROR_STACK( &mErrorStack );
        // With 5 buckets the names ending in 0 to 4 land in the bucket of that number. ASSERT
        // stops the test here on failure, because the test bodies dereference mHash.
        ASSERT_EQ( stlCreateStaticHash( &mHash, 5,
                                        (stlUInt16)offsetof( Item, mLink ),
                                        (stlUInt16)offsetof( Item, mName ),
                                        (stlUInt8)GetParam(), &mErrorStack ), STL_SUCCESS );
    }

    void TearDown() override
    {
        // The Items are locals of the test body and are gone by now, so destroying a table that
        // still has elements linked must not follow those links.
        EXPECT_EQ( stlDestroyStaticHash( &mHash, &mErrorStack ), STL_SUCCESS );
        EXPECT_EQ( mHash, nullptr );
    }

    void insert( Item & aItem )
    {
        EXPECT_EQ( stlInsertStaticHash( mHash, hashByDigit, &aItem ), STL_SUCCESS );
    }

    Item * find( const stlChar * aName )
    {
        // The result starts as its own address, which is neither NULL nor an Item. A miss
        // therefore passes only when the search itself stores NULL.
        void * sElement = (void *)&sElement;
        EXPECT_EQ( stlFindStaticHash( mHash, hashByDigit, compareName, (void *)aName, &sElement ),
                   STL_SUCCESS );
        return (Item *)sElement;
    }

    stlStaticHash * mHash = NULL;
    stlErrorStack   mErrorStack;
};

TEST_P( StaticHashTest, CreateLaysOutHeaderBucketsAndTheLocksOfTheMode )
{
    EXPECT_EQ( mHash->mBucketCount, 5 );
    EXPECT_EQ( mHash->mLockMode, GetParam() );
    EXPECT_EQ( mHash->mLinkOffset, offsetof( Item, mLink ) );
    EXPECT_EQ( mHash->mKeyOffset, offsetof( Item, mName ) );

    // The locks lie behind the last bucket: one for the whole table, or one per bucket, depending
    // on the mode.
    stlSpinLock * sLockArea = (stlSpinLock *)( bucketsOf( mHash ) + 5 );
    EXPECT_EQ( mHash->mTableLock, ( GetParam() == STL_STATIC_HASH_MODE_HASHLOCK ) ? sLockArea : nullptr );

    for( stlUInt32 i = 0; i < 5; i++ )
    {
        stlStaticHashBucket * sBucket = &bucketsOf( mHash )[i];
        EXPECT_EQ( sBucket->mFirst, nullptr );
        EXPECT_EQ( sBucket->mLast, nullptr );
        EXPECT_EQ( sBucket->mLinkOffset, offsetof( Item, mLink ) );
        // Bucket i owns lock i of the area in bucket-lock mode. In the other two modes the pointer
        // has to be NULL.
        EXPECT_EQ( sBucket->mLock,
                   ( GetParam() == STL_STATIC_HASH_MODE_BUCKETLOCK ) ? &sLockArea[i] : nullptr );
        if( sBucket->mLock != NULL )
        {
            EXPECT_EQ( *sBucket->mLock, STL_SPINLOCK_STATUS_INIT );
        }
    }
}

TEST_P( StaticHashTest, InsertAppendsAtTheTailAndFindTakesTheFirstEqualKeyFromTheHead )
{
    Item sA = makeItem( "a1", 1 );
    Item sB = makeItem( "b1", 2 );      /* same bucket as a1 */
    Item sC = makeItem( "c3", 3 );
    Item sA2 = makeItem( "a1", 4 );     /* equal key, inserted later */

    insert( sA );
    insert( sB );
    insert( sC );
    insert( sA2 );

    // The two equal keys sit at both ends of the chain, so the search for "a1" below shows which
    // end it starts from.
    EXPECT_EQ( bucketNames( mHash, 1 ), ( std::vector<std::string>{ "a1", "b1", "a1" } ) );
    EXPECT_EQ( bucketNames( mHash, 3 ), ( std::vector<std::string>{ "c3" } ) );

    // "z1" misses in the filled bucket 1, after all three elements were compared, while "a2" and
    // "c0" look into the empty buckets 2 and 0.
    const struct { const stlChar * mName; Item * mExpect; } sCases[] = {
        { "a1", &sA }, { "b1", &sB }, { "c3", &sC }, { "z1", NULL }, { "a2", NULL }, { "c0", NULL },
    };
    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mName );
        EXPECT_EQ( find( sCase.mName ), sCase.mExpect );
    }
}

TEST_P( StaticHashTest, InsertUniqueRefusesAnEqualKeyAndLeavesTheBucketUnchanged )
{
    Item    sFirst = makeItem( "k2", 1 );
    Item    sOther = makeItem( "m2", 2 );
    Item    sDuplicate = makeItem( "k2", 3 );
    // The flag starts as STL_TRUE so that a successful insert has to clear it.
    stlBool sIsDuplicate = STL_TRUE;

    EXPECT_EQ( stlInsertUniqueStaticHash( mHash, hashByDigit, compareName, &sFirst, &sIsDuplicate ),
               STL_SUCCESS );
    EXPECT_EQ( sIsDuplicate, STL_FALSE );
    EXPECT_EQ( stlInsertUniqueStaticHash( mHash, hashByDigit, compareName, &sOther, &sIsDuplicate ),
               STL_SUCCESS );
    EXPECT_EQ( sIsDuplicate, STL_FALSE );

    // The link is filled with a pattern before the refused insert, so that a write to it can be
    // seen afterwards.
    memset( &sDuplicate.mLink, 0x5A, sizeof( sDuplicate.mLink ) );
    EXPECT_EQ( stlInsertUniqueStaticHash( mHash, hashByDigit, compareName, &sDuplicate, &sIsDuplicate ),
               STL_SUCCESS );
    // A duplicate is no failure: the call still returns STL_SUCCESS, and the flag alone tells the
    // caller that the element was not linked.
    EXPECT_EQ( sIsDuplicate, STL_TRUE );
    EXPECT_EQ( bucketNames( mHash, 2 ), ( std::vector<std::string>{ "k2", "m2" } ) );
    EXPECT_EQ( find( "k2" ), &sFirst );
    EXPECT_EQ( (stlUInt8)( (stlChar *)&sDuplicate.mLink )[0], 0x5A ) << "the refused element is not touched";
}

TEST_P( StaticHashTest, RemovalRelinksNeighboursAndPointsTheElementAtItself )
{
    Item sOnly = makeItem( "o4" );
    Item sHead = makeItem( "h0" );
    Item sMiddle = makeItem( "m0" );
    Item sTail = makeItem( "t0" );

    insert( sOnly );
    EXPECT_EQ( stlRemoveStaticHash( mHash, hashByDigit, &sOnly ), STL_SUCCESS );
    EXPECT_EQ( bucketsOf( mHash )[4].mFirst, nullptr );
    EXPECT_EQ( bucketsOf( mHash )[4].mLast, nullptr );
    // A removed element keeps no pointer to its old neighbours. The iteration test further down
    // steps on from an element in this state.
    EXPECT_EQ( sOnly.mLink.mNext, &sOnly );
    EXPECT_EQ( sOnly.mLink.mPrev, &sOnly );

    insert( sHead );
    insert( sMiddle );
    insert( sTail );

    // The order takes an element with two neighbours first, then the head, then the one left over.
    // Each step checks the chain that remains.
    EXPECT_EQ( stlRemoveStaticHash( mHash, hashByDigit, &sMiddle ), STL_SUCCESS );
    EXPECT_EQ( bucketNames( mHash, 0 ), ( std::vector<std::string>{ "h0", "t0" } ) );
    EXPECT_EQ( sHead.mLink.mNext, &sTail );
    EXPECT_EQ( sTail.mLink.mPrev, &sHead );
    EXPECT_EQ( find( "m0" ), nullptr );

    EXPECT_EQ( stlRemoveStaticHash( mHash, hashByDigit, &sHead ), STL_SUCCESS );
    EXPECT_EQ( bucketNames( mHash, 0 ), ( std::vector<std::string>{ "t0" } ) );
    EXPECT_EQ( stlRemoveStaticHash( mHash, hashByDigit, &sTail ), STL_SUCCESS );
    EXPECT_EQ( bucketNames( mHash, 0 ), ( std::vector<std::string>{} ) );
}

/* Collects the names an iteration visits and checks where it ends. */
std::vector<std::string> iterate( stlStaticHash * aHash )
{
    std::vector<std::string> sNames;
    // 99 is no bucket of this table, so the first call must set the index itself. The caller does
    // not have to prepare it.
    stlUInt32 sBucketIdx = 99;
    void * sElement = NULL;

    EXPECT_EQ( stlGetFirstStaticHashItem( aHash, &sBucketIdx, &sElement ), STL_SUCCESS );
    while( sElement != NULL )
    {
        sNames.push_back( std::string( ( (Item *)sElement )->mName ) + "@" + std::to_string( sBucketIdx ) );
        // The same pointer carries the current element in and the next one out, and the index
        // moves along with it.
        EXPECT_EQ( stlGetNextStaticHashItem( aHash, &sBucketIdx, &sElement ), STL_SUCCESS );
    }
    // After the last element the index equals the bucket count, 5 for the fixture's table, so it
    // no longer names a bucket.
    EXPECT_EQ( sBucketIdx, aHash->mBucketCount );
    return sNames;
}

TEST_P( StaticHashTest, IterationGoesBucketByBucketHeadToTailThenEndsAtTheBucketCount )
{
    Item sItems[] = { makeItem( "x3" ), makeItem( "a0" ), makeItem( "y3" ), makeItem( "b0" ),
                      makeItem( "c0" ) };

    // On an empty table the very first call already gives NULL and the end index.
    EXPECT_EQ( iterate( mHash ), ( std::vector<std::string>{} ) );

    for( Item & sItem : sItems )
    {
        insert( sItem );
    }

    // The items went in as x3, a0, y3, b0, c0. The walk orders them by bucket first and by
    // insertion within a bucket.
    EXPECT_EQ( iterate( mHash ),
               ( std::vector<std::string>{ "a0@0", "b0@0", "c0@0", "x3@3", "y3@3" } ) );
}

TEST_P( StaticHashTest, IterationContinuesWhenTheCurrentElementIsRemoved )
{
    Item sItems[] = { makeItem( "a1" ), makeItem( "b1" ), makeItem( "c1" ), makeItem( "d4" ) };
    std::vector<std::string> sSeen;
    stlUInt32 sBucketIdx = 0;
    void * sElement = NULL;

    for( Item & sItem : sItems )
    {
        insert( sItem );
    }

    /* remove every element while walking over it */
    EXPECT_EQ( stlGetFirstStaticHashItem( mHash, &sBucketIdx, &sElement ), STL_SUCCESS );
    while( sElement != NULL )
    {
        sSeen.push_back( ( (Item *)sElement )->mName );
        // ASSERT leaves the test at once. With EXPECT a walk that kept returning one element would
        // loop for ever.
        ASSERT_LE( sSeen.size(), 10u ) << "the walk must not stall on a removed element";
        // The element is unlinked before the step to the next one. After "a1" is gone its links
        // point at itself, yet the next call must give "b1", by then the head of bucket 1.
        EXPECT_EQ( stlRemoveStaticHash( mHash, hashByDigit, sElement ), STL_SUCCESS );
        EXPECT_EQ( stlGetNextStaticHashItem( mHash, &sBucketIdx, &sElement ), STL_SUCCESS );
    }

    EXPECT_EQ( sSeen, ( std::vector<std::string>{ "a1", "b1", "c1", "d4" } ) );
    EXPECT_EQ( iterate( mHash ), ( std::vector<std::string>{} ) );
}

std::string lockModeName( const ::testing::TestParamInfo<stlInt32> & aInfo )
{
    static const stlChar * sNames[] = { "NoLock", "TableLock", "BucketLock" };

    // The mode value is the array index, so the names must stand in the order of the mode values,
    // and a further mode needs an entry here.
    return sNames[aInfo.param];
}

INSTANTIATE_TEST_SUITE_P( LockModes,
                          StaticHashTest,
                          ::testing::Values( STL_STATIC_HASH_MODE_NOLOCK,
                                             STL_STATIC_HASH_MODE_HASHLOCK,
                                             STL_STATIC_HASH_MODE_BUCKETLOCK ),
                          lockModeName );

TEST( StaticHash, CreateRefusesZeroBucketsAndUnknownLockModes )
{
    // Each row has one reason to be refused: no buckets with a valid mode, or 7 buckets with a
    // mode that does not exist.
    const struct { stlUInt16 mBucketCount; stlUInt8 mLockMode; } sCases[] = {
        { 0, STL_STATIC_HASH_MODE_NOLOCK }, { 0, STL_STATIC_HASH_MODE_BUCKETLOCK }, { 7, 3 }, { 7, 255 },
    };
    stlErrorStack sErrorStack;

    for( const auto & sCase : sCases )
    {
        // The handle starts as a recognisable address that is not NULL, which lets the last check
        // prove that a failed create leaves it alone.
        stlStaticHash * sHash = (stlStaticHash *)&sErrorStack;

        // A fresh error stack for each row keeps the error code of an earlier row from satisfying
        // the check.
        STL_INIT_ERROR_STACK( &sErrorStack );
        EXPECT_EQ( stlCreateStaticHash( &sHash, sCase.mBucketCount, 0, 16, sCase.mLockMode, &sErrorStack ),
                   STL_FAILURE );
        EXPECT_EQ( stlGetLastErrorCode( &sErrorStack ), STL_ERRCODE_INVALID_ARGUMENT );
        EXPECT_EQ( sHash, (stlStaticHash *)&sErrorStack );
    }
}

TEST( StaticHash, ThreadsInsertFindAndRemoveTheirOwnElementsInSharedBuckets )
{
    const stlUInt8 sModes[] = { STL_STATIC_HASH_MODE_HASHLOCK, STL_STATIC_HASH_MODE_BUCKETLOCK };
    const stlInt32 sThreadCount = 8;
    // The 8 * 64 = 512 names run from t0 to t511 over 5 buckets, so the threads work on the same
    // chains the whole time.
    const stlInt32 sItemsPerThread = 64;
    stlErrorStack sErrorStack;

    STL_INIT_ERROR_STACK( &sErrorStack );

    for( stlUInt8 sMode : sModes )
    {
        SCOPED_TRACE( (stlInt32)sMode );
        stlStaticHash * sHash = NULL;
        std::vector<std::vector<Item>> sItems( sThreadCount );
        // Each thread counts in its own slot and the slots are read after the joins, so the
        // counters need no lock.
        std::vector<stlInt32> sErrors( sThreadCount, 0 );
        std::vector<std::thread> sThreads;

        ASSERT_EQ( stlCreateStaticHash( &sHash, 5, offsetof( Item, mLink ), offsetof( Item, mName ),
                                        sMode, &sErrorStack ), STL_SUCCESS );

        for( stlInt32 t = 0; t < sThreadCount; t++ )
        {
            for( stlInt32 i = 0; i < sItemsPerThread; i++ )
            {
                std::string sName = "t" + std::to_string( t * sItemsPerThread + i );
                // A growing vector moves its Items, so all of them are built before the first
                // thread links one into the table.
                sItems[t].push_back( makeItem( sName.c_str(), t ) );
            }
        }

        for( stlInt32 t = 0; t < sThreadCount; t++ )
        {
            sThreads.emplace_back( [&, t]()
            {
                // Every round ends with the thread's own elements removed. An element has a single
                // pair of links, so it must be out of the table before it is inserted again.
                for( stlInt32 sRound = 0; sRound < 200; sRound++ )
                {
                    for( Item & sItem : sItems[t] )
                    {
                        STL_IGNORE( stlInsertStaticHash( sHash, hashByDigit, &sItem ) );
                    }
                    for( Item & sItem : sItems[t] )
                    {
                        void * sFound = NULL;
                        STL_IGNORE( stlFindStaticHash( sHash, hashByDigit, compareName, sItem.mName, &sFound ) );
                        // No two threads share a name, so the address found must be this very
                        // element, however the other threads change the chain around it.
                        if( sFound != &sItem )
                        {
                            sErrors[t] += 1;
                        }
                    }
                    for( Item & sItem : sItems[t] )
                    {
                        STL_IGNORE( stlRemoveStaticHash( sHash, hashByDigit, &sItem ) );
                    }
                }
            } );
        }

        for( std::thread & sThread : sThreads )
        {
            sThread.join();
        }

        for( stlInt32 t = 0; t < sThreadCount; t++ )
        {
            EXPECT_EQ( sErrors[t], 0 );
        }
        // Each thread removed what it inserted, so an element left over would mean that a link was
        // lost between threads.
        EXPECT_EQ( iterate( sHash ), ( std::vector<std::string>{} ) );
        EXPECT_EQ( stlDestroyStaticHash( &sHash, &sErrorStack ), STL_SUCCESS );
    }
}

TEST( StaticHash, NamedConnectionTableFindsNamesHashedWithTheStringHash )
{
    stlErrorStack sErrorStack;
    stlStaticHash * sHash = NULL;
    std::vector<Item> sItems;

    STL_INIT_ERROR_STACK( &sErrorStack );
    // 300 names in 127 buckets force some buckets to hold several, so the search has to compare
    // keys along a chain.
    ASSERT_EQ( stlCreateStaticHash( &sHash, 127, offsetof( Item, mLink ), offsetof( Item, mName ),
                                    STL_STATIC_HASH_MODE_BUCKETLOCK, &sErrorStack ), STL_SUCCESS );

    for( stlInt32 i = 0; i < 300; i++ )
    {
        sItems.push_back( makeItem( ( "CONN_" + std::to_string( i ) ).c_str(), i ) );
    }
    // Inserting waits until the vector has its final size, because growing it would move elements
    // that are already linked.
    for( Item & sItem : sItems )
    {
        stlBool sIsDuplicate = STL_TRUE;
        ASSERT_EQ( stlInsertUniqueStaticHash( sHash, hashByString, compareName, &sItem, &sIsDuplicate ),
                   STL_SUCCESS );
        ASSERT_EQ( sIsDuplicate, STL_FALSE );
    }
    for( Item & sItem : sItems )
    {
        void * sFound = NULL;
        ASSERT_EQ( stlFindStaticHash( sHash, hashByString, compareName, sItem.mName, &sFound ), STL_SUCCESS );
        ASSERT_EQ( sFound, &sItem );
    }

    // All 300 elements are still linked at this point. The table can be destroyed without emptying
    // it first.
    ASSERT_EQ( stlDestroyStaticHash( &sHash, &sErrorStack ), STL_SUCCESS );
}

/*
 * String hash.  Expected values come from an independent rendering of the
 * algorithm (Python), bytes taken unsigned.
 */
TEST( StaticHash, StringHashMatchesReferenceValues )
{
    // Blocks are 12 bytes long, so the rows cover tails of 0, 1 and 11 bytes. The 25-character
    // sentence makes 2 * 12 + 1.
    const struct { const stlChar * mText; stlUInt32 mHash; } sCases[] = {
        { "",                          0xA7EA466DU },   /* final mix of 0x9E735650 alone */
        { "a",                         0xCB1FF0C4U },
        { "abcd",                      0x3AE5DE89U },
        { "abcde",                     0x97EFD31BU },   /* fifth tail byte goes to a */
        { "ABCDEFGHIJK",               0xE0C89C7AU },   /* longest tail */
        { "ABCDEFGHIJKL",              0x879B6666U },   /* one block, empty tail */
        { "ABCDEFGHIJKLM",             0x83970976U },
        { "conn_01",                   0xDE66A87FU },
        { "the quick brown fox jumps", 0xBD44AD89U },   /* two blocks and a tail */
        { "d\xc3\xa9j\xc3\xa0 vu",     0xCE6013DEU },   /* bytes above 0x7F */
        { "\xff\x80\x7f",              0x24276E6AU },
    };

    for( const auto & sCase : sCases )
    {
        SCOPED_TRACE( sCase.mText );
        // The full 32-bit value is compared here, before a caller such as hashByString reduces it
        // to a bucket number.
        EXPECT_EQ( stlGetHashValueString( sCase.mText ), sCase.mHash );
    }
}

} // namespace
