/*
 * protocol_results: server bytes read by the result readers, as a hostile
 * server would send them.  The client end of a socket pair gets the bytes,
 * the server end is closed behind them, and the readers named by the input
 * run in order.  Whatever the bytes, a reader succeeds within the caller's
 * records or fails with an error; a long value alone may grow its buffer.
 *
 * Input: a byte with the byte order (bit 0) and packet size (bits 1-2), the
 * count of readers and their selectors, then the server's bytes.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <sanitizer/asan_interface.h>
#include <sys/socket.h>

#include <fuzzSupport.h>
#include <cml.h>

namespace
{

// Each input is split into a header byte, a reader count, selectors and the server's bytes. The
// bytes are queued in one end of a socket pair before a handle is set up on the other end. Read
// then runs one result reader per selector on that handle and checks its outputs, until the
// selectors run out or the link breaks. Columns carries state between readers: a target type
// reader shapes it and later fetches write into it. Managers outlives the inputs and hands each
// one the memory manager of its packet size.
const stlInt64 PACKET_SIZES[] = { 64, 256, 1024, 4096 };
const stlInt32 FETCH_ROWS = 4;
// Columns past the eighth are dropped by shape, so a fetch is offered at most eight, however many
// the target types described.
const stlInt32 MAX_COLUMNS = 8;
const stlInt32 MAX_READERS = 16;
// Upper bound for one grown value, 1048576 bytes. It also keeps the narrowing to a 32-bit buffer
// size in growAny within range.
const stlInt64 MAX_GROWN_LENGTH = 1 << 20;
const stlInt32 SMALL_SIZE = 16;

/* The caller's side of a fetch: value blocks typed as the last target types said. */
class Columns
{
public:
    // Copies only the data types, so nothing here depends on aTypes after the call. The value
    // blocks keep their old types until reset runs, so a fetch must go through reset first;
    // otherwise check would compare old values with new types. aCount must be at least 1, because
    // check reads block 0 and a fetch starts at node 0.
    void shape( const cmlTargetTypeInfo * aTypes, stlInt32 aCount )
    {
        mCount = std::min( aCount, MAX_COLUMNS );
        for( stlInt32 c = 0; c < mCount; c++ )
        {
            mTypes[c] = aTypes[c].mDataType;
        }
    }

    // Must run before each use of the blocks. Clearing mGrown frees the buffers that values of the
    // last fetch may still point to, and the loop then points the values back to mSmall. Columns
    // at or past mCount are not rebuilt and may hold stale pointers, but the node chain does not
    // reach them.
    void reset()
    {
        mGrown.clear();
        memset( mSmall, 0, sizeof( mSmall ) );
        for( stlInt32 c = 0; c < mCount; c++ )
        {
            mBlocks[c] = {};
            for( stlInt32 r = 0; r < FETCH_ROWS; r++ )
            {
                // Type, buffer size, length and address: an empty value with 16 bytes of room in
                // its own slot of mSmall.
                mValues[c][r] = { mTypes[c], SMALL_SIZE, 0, mSmall[c][r] };
            }
            mBlocks[c].mValueCount = FETCH_ROWS;
            mBlocks[c].mValues     = mValues[c];
            mNodes[c].mBlock       = &mBlocks[c];
            // The chain itself tells the reader how many columns there are. With mCount 4, nodes 0
            // to 2 link onwards and node 3 ends the chain with NULL.
            mNodes[c].mNext        = ( c + 1 < mCount ) ? &mNodes[c + 1] : NULL;
        }
    }

    /* a column: only a long varying value may outgrow its buffer */
    static stlStatus grow( cmlHandle * aHandle, dtlDataValue * aValue, stlInt64 aKeep, void * aContext,
                           stlErrorStack * aErrorStack )
    {
        // Growth asked for any other type ends the run here, as a fixed-size column must fail in
        // the reader and not get a larger buffer.
        FUZZ_CHECK( aValue->mType == DTL_TYPE_LONGVARCHAR || aValue->mType == DTL_TYPE_LONGVARBINARY );
        return growAny( aHandle, aValue, aKeep, aContext, aErrorStack );
    }

    /* an output parameter's buffer, given as the driver gives it for a long parameter */
    static stlStatus growAny( cmlHandle *, dtlDataValue * aValue, stlInt64 aKeep, void * aContext,
                              stlErrorStack * aErrorStack )
    {
        // The caller has already put the wanted length into mLength while mBufferSize still tells
        // the old room. A refusal leaves the value's address and buffer size as they were.
        if( aValue->mLength > MAX_GROWN_LENGTH )
        {
            stlPushError( STL_ERROR_LEVEL_ABORT, STL_ERRCODE_NOT_ENOUGH_MEMORY, NULL, aErrorStack );
            return STL_FAILURE;
        }
        Columns * sSelf = (Columns *)aContext;
        sSelf->mGrown.push_back( std::make_unique<char[]>( (size_t)aValue->mLength ) );
        // aKeep is the number of leading bytes to carry over, so it must fit both the old buffer
        // it is read from and the new one it is written to. Growing a full 16-byte value to 100
        // bytes may keep at most 16.
        FUZZ_CHECK( aKeep >= 0 && aKeep <= aValue->mBufferSize && aKeep <= aValue->mLength );
        if( aKeep > 0 )
        {
            // The old buffer is still alive here, even if it was itself a grown one: mGrown
            // releases nothing before the next reset, and adding to the vector moves the pointers
            // but not the arrays.
            memcpy( sSelf->mGrown.back().get(), aValue->mValue, (size_t)aKeep );
        }
        aValue->mValue      = sSelf->mGrown.back().get();
        aValue->mBufferSize = (stlInt32)aValue->mLength;
        return STL_SUCCESS;
    }

    // Holds after a failed or skipped fetch too, because reset left the row count at 0 and each
    // length at 0. The row count is looked at in the first block only.
    void check()
    {
        FUZZ_CHECK( mBlocks[0].mRowCount >= 0 && mBlocks[0].mRowCount <= FETCH_ROWS );
        for( stlInt32 c = 0; c < mCount; c++ )
        {
            for( const dtlDataValue & sValue : mValues[c] )
            {
                // A value longer than its buffer would make a caller read past the end. A grown
                // value passes because growAny sets the buffer size to the length.
                FUZZ_CHECK( sValue.mLength <= sValue.mBufferSize );
                FUZZ_CHECK( sValue.mType == mTypes[c] );
            }
        }
    }

    // These four types serve a fetch that runs before any target type reader has succeeded, so a
    // fetch selector is useful on its own. One of them is a long type, which lets the growth path
    // be reached as well.
    stlInt32                mCount = 4;
    dtlDataType             mTypes[MAX_COLUMNS] = { DTL_TYPE_NATIVE_INTEGER, DTL_TYPE_LONGVARCHAR,
                                                    DTL_TYPE_TIMESTAMP_WITH_TIME_ZONE,
                                                    DTL_TYPE_INTERVAL_DAY_TO_SECOND };
    dtlDataValue            mValues[MAX_COLUMNS][FETCH_ROWS];
    zlcValueBlock           mBlocks[MAX_COLUMNS];
    zlcValueBlockNode       mNodes[MAX_COLUMNS];
    // One status for each row of a fetch, so its size must follow FETCH_ROWS.
    stlInt8                 mStatus[FETCH_ROWS];
    /* built once per input: fixed small buffers, the heap only for a grown value */
    char                    mSmall[MAX_COLUMNS][FETCH_ROWS][SMALL_SIZE];
    // Owns the grown buffers; the values only borrow their addresses.
    std::vector<std::unique_ptr<char[]>> mGrown;
};

/*
 * One memory manager per packet size for the whole run: a new one maps and
 * zeroes some 400 KB, which cost far more than the readers themselves.  Each
 * input gets it back as it was made: operation memory of the first size,
 * made again as the manager made it when a reader replaced it.
 */
class Managers
{
public:
    // Builds the manager on first use of its index and puts it back in its starting state on later
    // uses. aIndex must be below the number of packet sizes. The returned pointer stays owned by
    // this object, so the caller must not finalize it.
    cmlMemoryManager * take( stlInt32 aIndex, stlErrorStack * aErrorStack )
    {
        cmlMemoryManager & sManager = mManagers[aIndex];
        if( !mReady[aIndex] )
        {
            FUZZ_CHECK( cmlInitializeMemoryManager( &sManager, PACKET_SIZES[aIndex], CML_DEFAULT_OPERATION_MEM_SIZE,
                                                    aErrorStack ) == STL_SUCCESS );
            mReady[aIndex] = true;
        }
        else
        {
            if( sManager.mOperationMemSize != CML_DEFAULT_OPERATION_MEM_SIZE )
            {
                // Going back to the mark comes before the new allocation, so that replaced
                // operation memory does not pile up in the region over the run.
                FUZZ_CHECK( stlRestoreRegionMem( &sManager.mRegionMem, &sManager.mOperationMark, STL_TRUE ) ==
                            STL_SUCCESS );
                FUZZ_CHECK( stlAllocRegionMem( &sManager.mRegionMem, CML_DEFAULT_OPERATION_MEM_SIZE,
                                               &sManager.mOperationMem, aErrorStack ) == STL_SUCCESS );
                // Records the restored size; without it the next input would take the memory for
                // replaced and rebuild it again.
                sManager.mOperationMemSize = CML_DEFAULT_OPERATION_MEM_SIZE;
            }
            /* the last input's reads left the buffer poisoned around its last packet */
            ASAN_UNPOISON_MEMORY_REGION( sManager.mRecvBuffer, sManager.mRecvBufferSize );
        }
        return &sManager;
    }

private:
    bool             mReady[STL_ARRAY_SIZE( PACKET_SIZES )] = {};
    cmlMemoryManager mManagers[STL_ARRAY_SIZE( PACKET_SIZES )];
};

/* One reader by its selector; false once the link is broken. */
bool Read( stlUInt8 aSelector, cmlHandle * aHandle, Columns * aColumns, stlErrorStack * aErrorStack )
{
    stlBool          sSkipped = STL_FALSE;
    stlStatus        sStatus  = STL_SUCCESS;
    stlInt32         sId32, sCharset, sCharset2, sValue32, sFunction, sColumns = 0;
    stlInt64         sId64, sValue64, sFirst, sLast;
    // sCount starts at 0 because it is checked even when the reader failed and may not have
    // written it.
    stlInt8          sFlags[6], sCount = 0, sChanged, sClosed;
    stlBool          sEnded, sTxnEnded;
    cmlSessionNotice sNotices[CML_NOTICE_MAX_COUNT];
    cmlTargetTypeInfo * sTypes = NULL;

    // The low four bits choose the reader, and bit 0x10 picks a variant in cases 2 and 11.
    // Selector 0x12 is 18, so 18 % 16 gives case 2 with the bit set and reads the result column
    // count; 0x02 reads the parameter count. Only 15 reaches the default.
    switch( aSelector % 16 )
    {
        case 0:
            sStatus = cmlReadConnectResult( aHandle, &sId32, &sValue64, &sCharset, &sCharset2, &sValue32,
                                            aErrorStack );
            break;
        case 1:
            sStatus = cmlReadExecDirectResult( aHandle, &sSkipped, &sId64, &sFunction, &sValue64, &sFlags[0],
                                               &sFlags[1], &sFlags[2], &sFlags[3], &sFlags[4], &sFlags[5], &sCount,
                                               sNotices, NULL, &sEnded, &sTxnEnded, aErrorStack );
            FUZZ_CHECK( sCount <= CML_NOTICE_MAX_COUNT );
            break;
        case 2:
            /* the counts that size the driver's descriptors: never outside 16 bits */
            sId32 = 0;
            sStatus = ( ( aSelector & 0x10 ) != 0 ) ?
                cmlReadNumResultColsResult( aHandle, &sSkipped, &sId32, aErrorStack ) :
                cmlReadNumParamsResult( aHandle, &sSkipped, &sId32, aErrorStack );
            FUZZ_CHECK( sId32 >= 0 && sId32 <= STL_INT16_MAX );
            break;
        case 3:
        case 4:
            sStatus = ( aSelector % 16 == 3 ) ?
                cmlReadTargetTypeWithNameResult( aHandle, &sSkipped, &sChanged, &sColumns, &sTypes, aErrorStack ) :
                cmlReadTargetTypeResult( aHandle, &sSkipped, &sChanged, &sColumns, &sTypes, aErrorStack );
            // After a failure or a skip the outputs may be unset, so they are looked at only when
            // a result was really read.
            if( ( sStatus == STL_SUCCESS ) && ( sSkipped == STL_FALSE ) )
            {
                FUZZ_CHECK( sColumns >= 0 && sColumns <= CML_MAX_TARGET_COLUMN_COUNT &&
                            sColumns <= STL_INT16_MAX );
                for( stlInt32 c = 0; c < sColumns; c++ )
                {
                    FUZZ_CHECK( sTypes[c].mDataType < DTL_TYPE_MAX );
                    /* only the named form carries names */
                    FUZZ_CHECK( ( aSelector % 16 == 4 ) ||
                                ( strnlen( sTypes[c].mName, CML_TARGET_NAME_SIZE ) < CML_TARGET_NAME_SIZE ) );
                }
                // A result without columns keeps the previous shape, which is what holds mCount at
                // 1 or more.
                if( sColumns > 0 )
                {
                    aColumns->shape( sTypes, sColumns );
                }
            }
            break;
        case 5:
        case 6:
            // Two selectors lead here, 5 and 6, so a fetch is picked twice as often as a reader
            // with one.
            aColumns->reset();
            sStatus = cmlReadFetchResult( aHandle, &sSkipped, aColumns->mNodes, &sFirst, &sLast, aColumns->mStatus,
                                          &sClosed, Columns::grow, aColumns, aErrorStack );
            aColumns->check();
            break;
        case 7:
            sStatus = cmlReadTransactionResult( aHandle, aErrorStack );
            break;
        case 8:
        {
            char     sTexts[CML_DESCRIBE_TEXT_COUNT][CML_DESCRIBE_TEXT_BUFFER_SIZE];
            stlBool  sDesc[CML_DESCRIBE_FLAG_COUNT];
            stlInt32 sType, sUnit, sPrecision, sScale;
            stlInt16 sInterval, sRadix, sDtPrecision;
            stlInt64 sDisplay, sCharLength, sOctetLength;
            sStatus = cmlReadDescribeColResult( aHandle, &sSkipped, sTexts[0], sTexts[1], sTexts[2], sTexts[3],
                                                sTexts[4], sTexts[5], sTexts[6], sTexts[7], sTexts[8], &sType,
                                                &sInterval, &sRadix, &sDtPrecision, &sDisplay, &sUnit, &sCharLength,
                                                &sOctetLength, &sPrecision, &sScale, &sDesc[0], &sDesc[1],
                                                &sDesc[2], &sDesc[3], &sDesc[4], &sDesc[5], &sDesc[6], &sDesc[7],
                                                &sDesc[8], aErrorStack );
            if( ( sStatus == STL_SUCCESS ) && ( sSkipped == STL_FALSE ) )
            {
                for( stlInt32 t = 0; t < CML_DESCRIBE_TEXT_COUNT; t++ )
                {
                    // strnlen stops at the buffer's end, so a result below the buffer size proves
                    // that the terminator lies inside it.
                    FUZZ_CHECK( strnlen( sTexts[t], CML_DESCRIBE_TEXT_BUFFER_SIZE ) < CML_DESCRIBE_TEXT_BUFFER_SIZE );
                }
            }
            break;
        }
        case 9:
        {
            char     sPlan[8];
            stlInt32 sAttr, sKind, sCopied, sLength;
            sStatus = cmlReadGetStmtAttrResult( aHandle, &sSkipped, &sId64, &sAttr, &sKind, sPlan, sizeof( sPlan ),
                                                &sCopied, &sLength, aErrorStack );
            if( ( sStatus == STL_SUCCESS ) && ( sSkipped == STL_FALSE ) )
            {
                // The 8-byte buffer is small on purpose of the check: a longer text from the
                // server must be cut to the room given, and sCopied must count only what was
                // stored.
                FUZZ_CHECK( sCopied <= (stlInt32)sizeof( sPlan ) );
            }
            break;
        }
        case 10:
        {
            char sName[16];
            sStatus = cmlReadGetCursorNameResult( aHandle, &sSkipped, &sId64, sName, sizeof( sName ), aErrorStack );
            break;
        }
        case 11:
        {
            /* the driver lets only a long parameter grow */
            bool         sLong = ( aSelector & 0x10 ) != 0;
            std::string  sBuffer( 8, '\0' );
            dtlDataValue sOut = { (dtlDataType)( sLong ? DTL_TYPE_LONGVARCHAR : DTL_TYPE_VARCHAR ), 8, 0, sBuffer.data() };
            // Selector 0x1B takes the long form with growAny, 0x0B a VARCHAR with no growth
            // callback that must stay within its 8 bytes. The reset drops buffers left by earlier
            // readers; sOut itself starts in sBuffer.
            aColumns->reset();
            sStatus = cmlReadGetOutBindDataResult( aHandle, &sSkipped, &sOut, sLong ? Columns::growAny : NULL,
                                                   aColumns, aErrorStack );
            FUZZ_CHECK( sOut.mLength <= sOut.mBufferSize );
            /* the type bound stays, whatever the server says */
            FUZZ_CHECK( sOut.mType == (dtlDataType)( sLong ? DTL_TYPE_LONGVARCHAR : DTL_TYPE_VARCHAR ) );
            break;
        }
        case 12:
        {
            stlInt16 sXaType;
            stlInt32 sXaCode;
            sStatus = cmlReadXaResult( aHandle, &sXaType, &sXaCode, aErrorStack );
            break;
        }
        case 13:
        {
            XID      sXids[2];
            // Preset because the check below runs whatever the status. The count may not exceed
            // the two entries offered.
            stlInt64 sXidCount = 0;
            stlInt32 sXaCode;
            sStatus = cmlReadXaRecoverResult( aHandle, &sXidCount, sXids, 2, &sXaCode, aErrorStack );
            FUZZ_CHECK( sXidCount <= 2 );
            break;
        }
        case 14:
        {
            stlInt8 sResultSet, sStarted;
            sStatus = cmlReadExecuteResult( aHandle, &sSkipped, &sValue64, &sChanged, &sResultSet, &sStarted,
                                            &sCount, sNotices, NULL, &sEnded, &sTxnEnded, aErrorStack );
            FUZZ_CHECK( sCount <= CML_NOTICE_MAX_COUNT );
            break;
        }
        default:
            sStatus = cmlReadPrepareResult( aHandle, &sSkipped, &sId64, &sFunction, &sFlags[0], &sFlags[1],
                                            &sFlags[2], &sFlags[3], &sFlags[4], aErrorStack );
            break;
    }

    FuzzCheckFailure( sStatus, aErrorStack );
    // A reader's failure alone does not stop the sequence; the next reader goes on with the bytes
    // that remain, as long as the handle still counts as usable.
    return aHandle->mIsBroken == STL_FALSE;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput( const uint8_t * aData, size_t aSize )
{
    static bool         sReady = false;
    static Managers     sManagers;
    stlErrorStack       sErrorStack;
    stlContext          sContext;
    cmlHandle           sHandle;
    cmlProtocolSentence sSentence;
    int                 sSockets[2];

    if( !sReady )
    {
        FUZZ_CHECK( cmlInitialize() == STL_SUCCESS );
        sReady = true;
    }
    // The first two bytes are needed to split the input. With exactly two, no selector is left and
    // no reader runs.
    if( aSize < 2 )
    {
        return 0;
    }

    bool     sBig        = ( aData[0] & 1 ) != 0;
    // Two bits give 0 to 3, matching the four packet sizes. A first byte of 5 means big endian and
    // index 2, which is 1024.
    stlInt32 sPacketIndex = ( aData[0] >> 1 ) & 3;
    // Gives 1 to 16 readers, but no more than there are bytes for selectors. With a second byte of
    // 20 and 10 bytes in all, 20 % 16 + 1 is 5: bytes 2 to 6 are selectors and bytes 7 to 9 are
    // the server's.
    size_t   sReaders    = std::min<size_t>( aData[1] % MAX_READERS + 1, aSize - 2 );
    const uint8_t * sSelectors = aData + 2;
    const uint8_t * sBytes = sSelectors + sReaders;
    size_t   sLength = std::min<size_t>( aSize - 2 - sReaders, 128 * 1024 );

    /* the whole reply waits in the socket, and its end follows: a reader wanting more meets the link's end */
    FUZZ_CHECK( socketpair( AF_UNIX, SOCK_STREAM, 0, sSockets ) == 0 );
    // Nobody reads while the reply is being sent, as both ends live in this thread. The send
    // buffer must therefore take the whole reply at once, or send would block for good; the 128 KB
    // cap on the reply serves the same end.
    int sBufferSize = 1 << 20;
    (void)setsockopt( sSockets[1], SOL_SOCKET, SO_SNDBUF, &sBufferSize, sizeof( sBufferSize ) );
    FUZZ_CHECK( send( sSockets[1], sBytes, sLength, MSG_NOSIGNAL ) == (ssize_t)sLength );
    shutdown( sSockets[1], SHUT_WR );

    STL_INIT_ERROR_STACK( &sErrorStack );
    sContext.mIoKind = STL_IO_KIND_SOCKET;
    sContext.mSocket = sSockets[0];
    // The error stack must be initialized before this call, which may report into it.
    cmlMemoryManager * sManager = sManagers.take( sPacketIndex, &sErrorStack );
    cmlInitializeHandle( &sHandle, &sContext,
                         sBig ? CML_WIRE_BYTE_ORDER_BIG_ENDIAN : CML_WIRE_BYTE_ORDER_NATIVE, 0, 0, 0, &sErrorStack );
    cmlInitializeProtocolSentence( &sHandle, &sSentence, sManager, &sErrorStack );

    // Lives for the whole input, so that types read by one reader shape the fetches after it.
    Columns sColumns;
    for( size_t i = 0; i < sReaders; i++ )
    {
        if( !Read( sSelectors[i], &sHandle, &sColumns, &sErrorStack ) )
        {
            break;
        }
    }

    // Reached after a broken link too. The sockets are closed last because the handle's context
    // still names the client end; the memory manager is left for the next input.
    cmlFinalizeHandle( &sHandle, &sErrorStack );
    cmlFinalizeProtocolSentence( &sSentence, &sErrorStack );
    close( sSockets[0] );
    close( sSockets[1] );
    return 0;
}
