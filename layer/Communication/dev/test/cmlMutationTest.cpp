/*
 * cmlMutationTest.cpp: a seeded random mutator over a recorded message of
 * server results, fed to the readers a fixed number of times.  Whatever
 * the bytes say, a reader succeeds or fails with an error on the stack; it
 * never writes outside the caller's records and buffers (the sanitizers
 * watch every run) and never stores more than they hold.
 */
#include <deque>
#include <random>

#include <cmlTestUtil.h>

using namespace cmltest;

namespace
{

/* runs of the normal test; CML_MUTATION_RUNS and CML_MUTATION_SEED ask for others */
const stlInt32 MUTATION_RUNS    = 2000;
// The seed is fixed so that a default run repeats the same edits each time. The big-endian variant
// adds one to it and so draws a different sequence.
const uint32_t MUTATION_SEED    = 0x5EED2024u;
// Room for more rows than the recorded fetch delivers, which is batches of 3 and 2, so check() can
// see a mutated row count go past the end.
const stlInt32 FETCH_ROWS       = 6;
// Records::grow refuses lengths above this, so a mutated length cannot make the test allocate more
// than 1048576 bytes for one value.
const stlInt32 MAX_GROWN_LENGTH = 1 << 20;

/* The columns the recorded Fetch carries; the text column is long, so its 600-byte value grows its buffer. */
const dtlDataType COLUMN_TYPES[] = {
    DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_LONGVARCHAR, DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE, DTL_TYPE_INTERVAL_DAY_TO_SECOND,
};
// Must equal the number of entries in COLUMN_TYPES. It sizes the arrays in Records and is also the
// column count written into the recorded message.
const stlInt32 COLUMN_COUNT = 4;

// Negative numbers are cast to uint32_t by the callers before they widen to 64 bits; -32400, for
// one, arrives as 0xFFFF8170 with width 4.
Bytes Image( uint64_t aValue, int aWidth, bool aBig )
{
    Bytes sOut;
    PutOrdered( sOut, aValue, aWidth, aBig );
    return sOut;
}

// Writes one row as a leading 1 and then the values in the order of COLUMN_TYPES. The time zone
// value is 8 + 4 = 12 bytes and the interval 8 + 4 + 4 = 16, which just fits the 16-byte buffers
// Records starts with.
void WriteRow( ReplyWriter & aWriter, bool aBig, int aId, const std::string & aText )
{
    aWriter.byte( 1 );
    Bytes sInteger = Image( (uint32_t)aId, 4, aBig );
    aWriter.bytes( sInteger.data(), sInteger.size() );
    aWriter.text( aText );
    Bytes sTimestampTz = Image( 1234567890123ull + aId, 8, aBig );
    Bytes sZone = Image( (uint32_t)-32400, 4, aBig );
    sTimestampTz.insert( sTimestampTz.end(), sZone.begin(), sZone.end() );
    aWriter.bytes( sTimestampTz.data(), sTimestampTz.size() );
    Bytes sInterval = Image( 3600000000ull, 8, aBig );
    Bytes sDays = Image( 2, 4, aBig );
    Bytes sIndicator = Image( 10, 4, aBig );
    sInterval.insert( sInterval.end(), sDays.begin(), sDays.end() );
    sInterval.insert( sInterval.end(), sIndicator.begin(), sIndicator.end() );
    aWriter.bytes( sInterval.data(), sInterval.size() );
}

/* One message holding a result for every reader the run calls, in order. */
Bytes RecordedReply( size_t aPacketSize, bool aBig )
{
    ReplyWriter w( aPacketSize, aBig );

    w.ok( 2 ).varint( 70000 ).varint( -1 ).fixed( 1, 2 ).fixed( 1, 2 ).fixed( 0, 4 );
    // A success that also carries a warning record. The count byte 3 is followed by three notices,
    // two with a number as value and one with text, so both forms are read.
    w.type( 11 ).byte( 1 ).byte( 1 ).record( "01000", 90100, "warning", "detail" )
     .sid( 70000 ).varint( 27 ).varint( -1 ).byte( 1 ).byte( 1 ).byte( 0 ).byte( 0 ).byte( 1 ).byte( 1 )
     .byte( 3 ).varint( 2 ).byte( 2 ).varint( 50400 ).varint( 1 ).byte( 2 ).varint( 0 )
     .varint( 6 ).byte( 1 ).text( "notice text" );
    w.ok( 20 ).varint( 0 );
    w.ok( 39 ).byte( 1 ).varint( COLUMN_COUNT );
    w.byte( DTL_TYPE_NATIVE_INTEGER ).text( "ID" ).varint( 31 ).varint( 0 ).byte( 0 ).byte( 0 );
    // The column is described as VARCHAR here, while Records reads it as LONGVARCHAR. check()
    // compares with COLUMN_TYPES, not with this description.
    w.byte( DTL_TYPE_VARCHAR ).text( "NAME" ).varint( 40 ).varint( DTL_NOT_APPLICABLE ).byte( 1 ).byte( 0 );
    w.byte( DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE ).text( "TS" ).varint( 6 ).varint( DTL_NOT_APPLICABLE ).byte( 0 )
     .byte( 0 );
    w.byte( DTL_TYPE_INTERVAL_DAY_TO_SECOND ).text( "IV" ).varint( 2 ).varint( 6 ).byte( 0 ).byte( 10 );

    // The rows come in batches, each led by its count: 3, then 2, then 0 to end the list. The 5
    // after that zero agrees with 3 + 2 rows.
    w.ok( 14 ).varint( 0 ).varint( 1 ).varint( 3 );
    WriteRow( w, aBig, 1, "one" );
    // The second row is this single byte, with no column values after it.
    w.byte( 4 );
    WriteRow( w, aBig, 3, std::string( 600, 'L' ) );
    w.varint( 2 );
    // The fourth row has another leading byte and one zero byte for each of the four columns.
    w.byte( 3 ).byte( 0 ).byte( 0 ).byte( 0 ).byte( 0 );
    WriteRow( w, aBig, 5, "five" );
    w.varint( 0 ).varint( 5 ).byte( 1 );

    // A failure with two records. It leaves the link whole, so ReadAll has to carry on with the
    // results behind it.
    w.type( 9 ).byte( 2 ).byte( 2 ).record( "40001", 90201, "one" ).record( "HY000", 90202, "two", "why" );
    w.ok( 8 ).text( "" ).text( "S" ).text( "T" ).text( "T" ).text( "NAME" ).text( "NAME" ).text( "NAME" )
     .text( "'" ).text( "'" ).byte( DTL_TYPE_VARCHAR ).varint( 0 ).varint( 10 ).varint( 0 ).varint( 40 ).byte( 1 )
     .varint( 40 ).varint( 160 ).varint( 40 ).varint( DTL_NOT_APPLICABLE );
    // One byte for each of the nine flags that ReadAll takes into sDescFlags.
    for( int i = 0; i < 9; i++ )
    {
        w.byte( 1 );
    }
    // The text is 21 bytes long and the caller's sPlan holds 8, so this result exercises a value
    // larger than its buffer.
    w.ok( 18 ).sid( 70000 ).varint( 7 ).byte( 1 ).text( "a plan of some length" ).varint( 21 );
    w.ok( 22 ).sid( 70000 ).text( "SQL_CUR70000" );
    w.ok( 13 ).byte( DTL_TYPE_VARCHAR ).text( std::string( 100, 'o' ) );
    w.type( 28 ).byte( 0 ).fixed( 0, 4 );
    w.type( 34 ).byte( 0 ).fixed( 0, 4 ).fixed( 2, 8 );
    // Each entry gives a format, the two part lengths 2 and 1, and then 2 + 1 = 3 bytes of data,
    // "abc".
    for( int i = 0; i < 2; i++ )
    {
        w.fixed( 1, 8 ).fixed( 2, 8 ).fixed( 1, 8 ).text( "abc" );
    }
    // No fields follow this status, yet the reader is expected to succeed: it is one of the 12
    // successes counted for the unmutated message.
    w.type( 12 ).byte( 4 );
    // One row arrives, then -1 stands where the next batch count would be and an error record
    // follows. The fetch thus fails after it has already stored a row.
    w.ok( 14 ).varint( 0 ).varint( 6 ).varint( 1 );
    WriteRow( w, aBig, 6, "six" );
    w.varint( -1 ).byte( 1 ).record( "22012", 90300, "division by zero" );
    return w.message( 3 );
}

const uint8_t INTERESTING[] = { 0x00, 0x01, 0x04, 0x7F, 0x80, 0x81, 0x82, 0x83, 0xFC, 0xFD, 0xFE, 0xFF };

/* A few random edits: bit flips, telling byte values, runs removed, doubled or cut. */
Bytes Mutate( const Bytes & aIn, std::mt19937 & aRandom )
{
    Bytes    sOut   = aIn;
    uint32_t sEdits = 1 + aRandom() % 4;

    // An erase or a cut can leave nothing, and the modulo below would then divide by zero, so the
    // loop also ends on an empty message.
    for( uint32_t e = 0; e < sEdits && !sOut.empty(); e++ )
    {
        size_t sAt = aRandom() % sOut.size();
        // Six draws share five kinds of edit: replacing a byte has two of them and so happens
        // about a third of the time.
        switch( aRandom() % 6 )
        {
            case 0:
                sOut[sAt] ^= (uint8_t)( 1u << ( aRandom() % 8 ) );
                break;
            case 1:
            case 2:
                sOut[sAt] = INTERESTING[aRandom() % sizeof( INTERESTING )];
                break;
            case 3:
                // Removes 1 to 8 bytes, stopping at the end. With 10 bytes, sAt 7 and a draw of 5,
                // the end is min( 10, 13 ) = 10 and bytes 7 to 9 go.
                sOut.erase( sOut.begin() + sAt, sOut.begin() + std::min( sOut.size(), sAt + 1 + aRandom() % 8 ) );
                break;
            case 4:
            {
                size_t sLength = std::min<size_t>( sOut.size() - sAt, 1 + aRandom() % 16 );
                // The run is copied out first because a vector may not insert a range of its own
                // elements: the insertion can move them and invalidate the iterators.
                Bytes  sRun( sOut.begin() + sAt, sOut.begin() + sAt + sLength );
                sOut.insert( sOut.begin() + sAt, sRun.begin(), sRun.end() );
                break;
            }
            default:
                // Cuts the message at sAt; when sAt is 0 nothing remains and the loop ends.
                sOut.resize( sAt );
                break;
        }
    }
    return sOut;
}

/* The caller's side: value blocks with small buffers and a callback that refuses huge values. */
class Records
{
public:
    // Links the blocks into a list and points each record at its own 16-byte buffer. These
    // pointers lead into this very object, so a Records must stay where it was built and not be
    // copied.
    Records()
    {
        for( stlInt32 c = 0; c < COLUMN_COUNT; c++ )
        {
            mValues[c].resize( FETCH_ROWS );
            for( stlInt32 r = 0; r < FETCH_ROWS; r++ )
            {
                mBuffers.emplace_back( 16, '\0' );
                mValues[c][r] = { COLUMN_TYPES[c], 16, 0, mBuffers.back().data() };
            }
            mBlocks[c] = {};
            mBlocks[c].mValueCount = FETCH_ROWS;
            mBlocks[c].mValues     = mValues[c].data();
            mNodes[c].mBlock       = &mBlocks[c];
            mNodes[c].mNext        = ( c + 1 < COLUMN_COUNT ) ? &mNodes[c + 1] : NULL;
        }
        mStatus.assign( FETCH_ROWS, 0 );
    }

    static stlStatus grow( cmlHandle *, dtlDataValue * aValue, stlInt64 aKeep, void * aContext,
                           stlErrorStack * aErrorStack )
    {
        // Here mLength is the size wanted and mBufferSize still the old one. A refusal must push
        // an error, since ReadAll expects every failed reader to leave one.
        if( aValue->mLength > MAX_GROWN_LENGTH )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
            return STL_FAILURE;
        }
        Records * sSelf = (Records *)aContext;
        // A new buffer is added instead of resizing the old one, which stays alive in mBuffers, so
        // the bytes to keep can still be read from aValue->mValue below.
        sSelf->mBuffers.emplace_back( aValue->mLength, '\0' );
        if( aKeep > 0 )
        {
            memcpy( sSelf->mBuffers.back().data(), aValue->mValue, aKeep );
        }
        aValue->mValue      = sSelf->mBuffers.back().data();
        // The limit above keeps the length within 32 bits, so the cast loses nothing.
        aValue->mBufferSize = (stlInt32)aValue->mLength;
        return STL_SUCCESS;
    }

    /* every record still points into memory of ours, and no more rows than fit */
    void check()
    {
        EXPECT_GE( mBlocks[0].mRowCount, 0 );
        EXPECT_LE( mBlocks[0].mRowCount, FETCH_ROWS );
        // Looks at all FETCH_ROWS records, including those no row reached: they keep length 0 and
        // their buffer size, so the same test holds for them. The type is the caller's and must
        // survive the read.
        for( stlInt32 c = 0; c < COLUMN_COUNT; c++ )
        {
            for( dtlDataValue & sValue : mValues[c] )
            {
                EXPECT_LE( sValue.mLength, sValue.mBufferSize );
                EXPECT_EQ( sValue.mType, COLUMN_TYPES[c] );
            }
        }
    }

    std::vector<dtlDataValue> mValues[COLUMN_COUNT];
    zlcValueBlock             mBlocks[COLUMN_COUNT];
    zlcValueBlockNode         mNodes[COLUMN_COUNT];
    std::vector<stlInt8>      mStatus;
    // A deque keeps its elements in place when it grows at the end. Short strings may hold their
    // characters inside the object, so a vector that reallocated would leave the records pointing
    // at freed memory.
    std::deque<std::string>   mBuffers;
};

/*
 * Reads every result of the recorded message.  A reader that fails must
 * leave an error; once the link is broken nothing more is read.
 */
void ReadAll( WirePair & aPair, Records & aRecords, int * aSuccesses )
{
    cmlHandle     * sHandle = &aPair.mHandle;
    stlErrorStack * sStack  = &aPair.mErrorStack;
    stlBool         sSkipped;
    stlStatus       sStatus;

    // Returns whether reading may go on, which depends on the link and not on the status: a reader
    // that reports a server error with the link intact still returns true.
    auto sAfter = [&]( stlStatus aStatus ) -> bool
    {
        if( aStatus == STL_SUCCESS )
        {
            ( *aSuccesses )++;
        }
        else
        {
            EXPECT_GT( stlGetErrorStackDepth( sStack ), 0 );
        }
        // Emptied after each reader, so that the depth test above sees errors of the latest call
        // and not leftovers.
        STL_INIT_ERROR_STACK( sStack );
        return sHandle->mIsBroken == STL_FALSE;
    };

    stlInt32 sId32, sCharset, sCharset2, sValue32;
    stlInt64 sId64, sValue64;
    // From here on the calls must follow the order in which RecordedReply writes its results,
    // since each reader takes the next one from the stream.
    if( !sAfter( cmlReadConnectResult( sHandle, &sId32, &sValue64, &sCharset, &sCharset2, &sValue32, sStack ) ) )
        return;

    cmlSessionNotice sNotices[CML_NOTICE_MAX_COUNT];
    stlInt8  sFlags[6], sCount = 0;
    stlBool  sEnded, sTxnEnded;
    stlInt32 sFunction;
    sStatus = cmlReadExecDirectResult( sHandle, &sSkipped, &sId64, &sFunction, &sValue64, &sFlags[0], &sFlags[1],
                                       &sFlags[2], &sFlags[3], &sFlags[4], &sFlags[5], &sCount, sNotices, NULL, &sEnded,
                                       &sTxnEnded, sStack );
    // Checked on failure too, which is why sCount starts at 0.
    EXPECT_LE( sCount, CML_NOTICE_MAX_COUNT );
    if( !sAfter( sStatus ) ) return;

    if( !sAfter( cmlReadNumParamsResult( sHandle, &sSkipped, &sId32, sStack ) ) ) return;

    stlInt8             sChanged;
    stlInt32            sColumns = 0;
    cmlTargetTypeInfo * sTypes = NULL;
    sStatus = cmlReadTargetTypeWithNameResult( sHandle, &sSkipped, &sChanged, &sColumns, &sTypes, sStack );
    // The outputs are looked at after a success that was not skipped; otherwise sTypes may still
    // be NULL.
    if( sStatus == STL_SUCCESS && sSkipped == STL_FALSE )
    {
        EXPECT_LE( sColumns, CML_MAX_TARGET_COLUMN_COUNT );
        for( stlInt32 c = 0; c < sColumns; c++ )
        {
            EXPECT_LT( sTypes[c].mDataType, DTL_TYPE_MAX );
            // A length below the array size means the terminator lies inside the name.
            EXPECT_LT( strnlen( sTypes[c].mName, CML_TARGET_NAME_SIZE ), (size_t)CML_TARGET_NAME_SIZE );
        }
    }
    if( !sAfter( sStatus ) ) return;

    stlInt64 sFirst, sLast;
    stlInt8  sClosed;
    sStatus = cmlReadFetchResult( sHandle, &sSkipped, aRecords.mNodes, &sFirst, &sLast, aRecords.mStatus.data(),
                                  &sClosed, Records::grow, &aRecords, sStack );
    // Runs before the status is examined, because a fetch that fails half-way must leave the
    // records within bounds as well.
    aRecords.check();
    if( !sAfter( sStatus ) ) return;

    if( !sAfter( cmlReadTransactionResult( sHandle, sStack ) ) ) return;

    char     sTexts[CML_DESCRIBE_TEXT_COUNT][CML_DESCRIBE_TEXT_BUFFER_SIZE];
    stlBool  sDescFlags[CML_DESCRIBE_FLAG_COUNT];
    stlInt32 sType, sUnit, sPrecision, sScale;
    stlInt16 sInterval, sRadix, sDtPrecision;
    stlInt64 sDisplay, sCharLength, sOctetLength;
    sStatus = cmlReadDescribeColResult( sHandle, &sSkipped, sTexts[0], sTexts[1], sTexts[2], sTexts[3], sTexts[4],
                                        sTexts[5], sTexts[6], sTexts[7], sTexts[8], &sType, &sInterval, &sRadix,
                                        &sDtPrecision, &sDisplay, &sUnit, &sCharLength, &sOctetLength, &sPrecision,
                                        &sScale, &sDescFlags[0], &sDescFlags[1], &sDescFlags[2], &sDescFlags[3],
                                        &sDescFlags[4], &sDescFlags[5], &sDescFlags[6], &sDescFlags[7],
                                        &sDescFlags[8], sStack );
    if( !sAfter( sStatus ) ) return;

    char     sPlan[8];
    stlInt32 sAttr, sKind, sCopied, sLength;
    sStatus = cmlReadGetStmtAttrResult( sHandle, &sSkipped, &sId64, &sAttr, &sKind, sPlan, sizeof( sPlan ),
                                        &sCopied, &sLength, sStack );
    if( sStatus == STL_SUCCESS && sSkipped == STL_FALSE )
    {
        EXPECT_LE( sCopied, (stlInt32)sizeof( sPlan ) );
    }
    if( !sAfter( sStatus ) ) return;

    char sName[16];
    if( !sAfter( cmlReadGetCursorNameResult( sHandle, &sSkipped, &sId64, sName, sizeof( sName ), sStack ) ) ) return;

    std::string  sOutBuffer( 8, '\0' );
    dtlDataValue sOut = { DTL_TYPE_VARCHAR, 8, 0, sOutBuffer.data() };
    // The recorded value has 100 bytes and sOut starts with 8, so grow replaces the buffer. The
    // new one belongs to aRecords, which outlives sOut.
    sStatus = cmlReadGetOutBindDataResult( sHandle, &sSkipped, &sOut, Records::grow, &aRecords, sStack );
    EXPECT_LE( sOut.mLength, sOut.mBufferSize );
    if( !sAfter( sStatus ) ) return;

    stlInt16 sXaType;
    stlInt32 sXaCode;
    if( !sAfter( cmlReadXaResult( sHandle, &sXaType, &sXaCode, sStack ) ) ) return;
    XID      sXids[2];
    stlInt64 sXidCount = 0;
    // Room for two entries, exactly what the recording holds, so a mutated count that is larger
    // tests the limit.
    sStatus = cmlReadXaRecoverResult( sHandle, &sXidCount, sXids, 2, &sXaCode, sStack );
    EXPECT_LE( sXidCount, 2 );
    if( !sAfter( sStatus ) ) return;

    stlInt8 sResultSet, sStarted;
    if( !sAfter( cmlReadExecuteResult( sHandle, &sSkipped, &sValue64, &sChanged, &sResultSet, &sStarted, &sCount,
                                       sNotices, NULL, &sEnded, &sTxnEnded, sStack ) ) ) return;

    // Clears the count left by the first fetch, so that what check() and the caller see afterwards
    // belongs to the second.
    aRecords.mBlocks[0].mRowCount = 0;
    sStatus = cmlReadFetchResult( sHandle, &sSkipped, aRecords.mNodes, &sFirst, &sLast, aRecords.mStatus.data(),
                                  &sClosed, Records::grow, &aRecords, sStack );
    aRecords.check();
    sAfter( sStatus );
}

stlInt32 MutationRuns()
{
    const char * sRuns = getenv( "CML_MUTATION_RUNS" );
    // Unset, zero, negative or non-numeric values fall back to the default, as atoi gives 0 for
    // text without a leading number.
    return ( sRuns != NULL && atoi( sRuns ) > 0 ) ? atoi( sRuns ) : MUTATION_RUNS;
}

// The parameter is the byte order of the recorded values: true for big-endian.
class MutationTest : public ::testing::TestWithParam<bool>
{
};

// Shows that the unedited message suits the readers, without which the mutation test could pass on
// a recording that fails at its first result.
TEST_P( MutationTest, TheRecordedReplyReadsWhole )
{
    ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
    for( size_t sPacketSize : { 64, 256, 4096 } )
    {
        WirePair sPair;
        ASSERT_TRUE( sPair.open( sPacketSize, GetParam() ) );
        sPair.feed( RecordedReply( sPacketSize, GetParam() ), true );
        Records sRecords;
        int     sSuccesses = 0;
        ReadAll( sPair, sRecords, &sSuccesses );
        /* everything but the failed Transaction and the fetch that fails part-way */
        EXPECT_EQ( sSuccesses, 12 ) << sPacketSize;
        EXPECT_FALSE( sPair.mHandle.mIsBroken );
        // The second fetch stored its single row before failing, and it did so in row 0, over the
        // "one" of the first fetch.
        EXPECT_EQ( sRecords.mBlocks[0].mRowCount, 1 );
        EXPECT_EQ( std::string( (char *)sRecords.mValues[1][0].mValue, 3 ), "six" );
    }
}

TEST_P( MutationTest, MutatedRepliesFailCleanlyOrReadWithinBounds )
{
    ASSERT_EQ( cmlInitialize(), STL_SUCCESS );
    const char * sSeed = getenv( "CML_MUTATION_SEED" );
    // Base 0 lets the variable be given in decimal or, with 0x, in hexadecimal.
    std::mt19937 sRandom( ( sSeed != NULL ? (uint32_t)strtoul( sSeed, NULL, 0 ) : MUTATION_SEED ) +
                          ( GetParam() ? 1 : 0 ) );
    const size_t sSizes[] = { 64, 256, 4096 };
    int          sBroken = 0;
    stlInt32     sRuns   = MutationRuns();

    // One generator serves all runs, so the edits of a run depend on those before it. To repeat
    // run 500, use the same seed and at least 501 runs.
    for( stlInt32 sRun = 0; sRun < sRuns; sRun++ )
    {
        size_t   sPacketSize = sSizes[sRun % 3];
        WirePair sPair;
        ASSERT_TRUE( sPair.open( sPacketSize, GetParam() ) );
        /* the server end closes after the bytes: a reader that wants more meets the link failure */
        sPair.feed( Mutate( RecordedReply( sPacketSize, GetParam() ), sRandom ), true );
        Records sRecords;
        int     sSuccesses = 0;
        ReadAll( sPair, sRecords, &sSuccesses );
        sBroken += sPair.mHandle.mIsBroken ? 1 : 0;
        // The expectations in ReadAll do not stop the test by themselves; this ends it at the
        // first run that broke one and names that run.
        if( ::testing::Test::HasFailure() )
        {
            FAIL() << "run " << sRun;
        }
    }
    /* the mutations reach the checks, not only the transport */
    EXPECT_GT( sBroken, sRuns / 4 );
}

// The generated names replace the default index and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P( ByteOrder, MutationTest, ::testing::Values( false, true ),
                          []( const ::testing::TestParamInfo<bool> & aInfo )
                          { return aInfo.param ? std::string( "BigEndian" ) : std::string( "Native" ); } );

}  // namespace
