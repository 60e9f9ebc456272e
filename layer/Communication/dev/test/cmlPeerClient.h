/*
 * cmlPeerClient.h: a client session against the test peer made only of the
 * protocol layer's calls, in the order the driver makes them, and value
 * blocks for fetched rows.
 */
#ifndef _CML_PEER_CLIENT_H_
#define _CML_PEER_CLIENT_H_ 1

#include <deque>
#include <string>
#include <vector>

#include <unistd.h>

#include <cmlTestUtil.h>

namespace cmltest
{

/* The value blocks of a result, one per column, with buffers the callback can replace. */
class ResultBlocks
{
public:
    // Lays out one block per column with aRows value slots each, chained through mNodes. The
    // blocks, nodes and values hold raw pointers into one another, so the vectors are sized before
    // the first address is taken and must not be resized afterwards. Calling it again drops the
    // old buffers, and values kept from an earlier result then point to freed memory.
    void build( const cmlTargetTypeInfo * aTypes, stlInt32 aColumnCount, stlInt32 aRows, stlInt32 aVaryingSize )
    {
        mBlocks.assign( aColumnCount, zlcValueBlock() );
        mNodes.assign( aColumnCount, zlcValueBlockNode() );
        mValues.assign( aColumnCount, std::vector<dtlDataValue>( aRows ) );
        mTypes.assign( aTypes, aTypes + aColumnCount );
        mRowStatus.assign( aRows, 0 );
        mBuffers.clear();
        for( stlInt32 c = 0; c < aColumnCount; c++ )
        {
            /* as the driver's: a column's buffer holds its longest value; only long values start small and grow */
            stlInt64      sSize = aVaryingSize;
            // A private error stack keeps a failed size lookup out of the session's stack, which
            // tests inspect for depth and top code.
            stlErrorStack sStack;
            STL_INIT_ERROR_STACK( &sStack );
            // The long types leave the condition at its first half, so no lookup is made and sSize
            // stays at aVaryingSize. With an aVaryingSize of 20, a LONG VARCHAR column gets
            // 20-byte buffers and depends on realloc() for longer values.
            if( ( aTypes[c].mDataType != DTL_TYPE_LONGVARCHAR ) && ( aTypes[c].mDataType != DTL_TYPE_LONGVARBINARY ) &&
                ( dtlGetDataValueBufferSize( (dtlDataType)aTypes[c].mDataType, aTypes[c].mPrecision,
                                             (dtlStringLengthUnit)aTypes[c].mLengthUnit, &sSize, &gDtlNoNLSVector,
                                             NULL, &sStack ) != STL_SUCCESS ) )
            {
                // The lookup receives sSize by address, so the fallback sets it again instead of
                // relying on what a failed call left there.
                sSize = aVaryingSize;
            }
            for( stlInt32 r = 0; r < aRows; r++ )
            {
                // At least one byte is allocated even for a size of 0, while mBufferSize below
                // still reports the computed size.
                mBuffers.emplace_back( std::max<stlInt64>( sSize, 1 ), '\0' );
                dtlDataValue & sValue = mValues[c][r];
                sValue.mType       = aTypes[c].mDataType;
                sValue.mBufferSize = (stlInt32)sSize;
                sValue.mLength     = 0;
                sValue.mValue      = mBuffers.back().data();
            }
            mBlocks[c].mIsArray    = 1;
            mBlocks[c].mValueCount = aRows;
            // The capacity is in mValueCount; the row count starts at 0 and is what rows() reports
            // once a fetch has filled the blocks.
            mBlocks[c].mRowCount   = 0;
            mBlocks[c].mPrecision  = aTypes[c].mPrecision;
            mBlocks[c].mScale      = aTypes[c].mScale;
            mBlocks[c].mValueSize  = sSize;
            mBlocks[c].mValues     = mValues[c].data();
            mNodes[c].mBlock       = &mBlocks[c];
            // The last column ends the chain with NULL. With three columns, nodes 0 and 1 point to
            // nodes 1 and 2, and node 2 has no successor.
            mNodes[c].mNext        = ( c + 1 < aColumnCount ) ? &mNodes[c + 1] : NULL;
        }
    }

    // Gives NULL before build() or for a result with no columns, as taking the address of element
    // 0 of an empty vector would be undefined.
    zlcValueBlockNode * first() { return mNodes.empty() ? NULL : &mNodes[0]; }
    // The count is taken from the first column and stands for the whole result.
    stlInt32 rows() const { return mBlocks.empty() ? 0 : mBlocks[0].mRowCount; }
    dtlDataValue & value( size_t aColumn, size_t aRow ) { return mValues[aColumn][aRow]; }
    std::string text( size_t aColumn, size_t aRow )
    {
        dtlDataValue & sValue = value( aColumn, aRow );
        // The length comes from mLength and not from a terminator, so embedded zero bytes survive
        // and a value of length 0 gives an empty string.
        return std::string( (const char *)sValue.mValue, sValue.mLength );
    }
    template <typename T> T number( size_t aColumn, size_t aRow )
    {
        T sOut;
        // The bytes sit in a character buffer, so they are copied out instead of being read
        // through a cast pointer, which would break alignment and aliasing rules. T must have the
        // size of the column's stored type, for example stlInt32 for an INTEGER column; nothing
        // here compares it with mLength.
        memcpy( &sOut, value( aColumn, aRow ).mValue, sizeof( T ) );
        return sOut;
    }

    // Growth callback for the protocol's readers; aContext must be the ResultBlocks that is to own
    // the new buffer. The new size is taken from aValue->mLength, so that field must already hold
    // the wanted length on entry: a length of 5 over a 2-byte buffer gives a 5-byte one.
    static stlStatus realloc( cmlHandle * aHandle, dtlDataValue * aValue, stlInt64 aKeep, void * aContext,
                              stlErrorStack * aErrorStack )
    {
        (void)aHandle;
        (void)aErrorStack;
        ResultBlocks * sSelf = (ResultBlocks *)aContext;
        // The old buffer is not released here. It stays in the deque until the next build() or
        // destruction, so the copy below can still read from it.
        sSelf->mBuffers.emplace_back( aValue->mLength, '\0' );
        // With nothing to keep, the old pointer is not touched at all.
        if( aKeep > 0 )
        {
            memcpy( sSelf->mBuffers.back().data(), aValue->mValue, aKeep );
        }
        aValue->mValue      = sSelf->mBuffers.back().data();
        aValue->mBufferSize = (stlInt32)aValue->mLength;
        sSelf->mReallocCount++;
        return STL_SUCCESS;
    }

    std::vector<zlcValueBlock>              mBlocks;
    std::vector<zlcValueBlockNode>          mNodes;
    std::vector<std::vector<dtlDataValue>>  mValues;
    // A copy, so that the column types outlast the array that was passed to build().
    std::vector<cmlTargetTypeInfo>          mTypes;
    std::vector<stlInt8>                    mRowStatus;
    // A deque because adding at its end leaves existing elements where they are. In a vector,
    // growth could move the strings, and short ones store their bytes inside the object, so mValue
    // pointers would dangle.
    std::deque<std::string>                 mBuffers;
    // Counts over the object's whole life; build() does not reset it.
    int                                     mReallocCount = 0;
};

/* What an ExecDirect or Execute result said. */
struct ExecOutcome
{
    stlBool          mIsSkipped = STL_FALSE;
    // The id and the row count start at -1, so a field no reader has written differs from a real
    // count of 0.
    stlInt64         mStatementId = -1;
    stlInt32         mStatementType = 0;
    stlInt64         mRowCount = -1;
    stlInt8          mIsDescriptionChanged = 0;
    stlInt8          mHasResultSet = 0;
    stlInt8          mIsWithoutHold = 0;
    stlInt8          mIsUpdatable = 0;
    stlInt8          mSensitivity = 0;
    stlInt8          mIsTransactionStarted = 0;
    stlInt8          mNoticeCount = 0;
    // The readers get this array without a capacity argument, so it must keep room for
    // CML_NOTICE_MAX_COUNT entries.
    cmlSessionNotice mNotices[CML_NOTICE_MAX_COUNT];
    stlBool          mIsSessionEnded = STL_FALSE;
    stlBool          mIsTransactionEnded = STL_FALSE;
};

/* One session with the peer, over a connected socket context. */
class PeerClient
{
public:
    PeerClient() { STL_INIT_ERROR_STACK( &mErrorStack ); }
    // The handle and sentence are initialised with addresses of this object's own members, and the
    // destructor finalizes them, so a copy would share and release the same resources twice.
    PeerClient( const PeerClient & ) = delete;
    PeerClient & operator=( const PeerClient & ) = delete;
    ~PeerClient() { close(); }

    /* Connects the socket and sets up the protocol objects as a new connection record does. */
    bool open( int aPort )
    {
        if( stlInitializeContext( &mContext, STL_IO_KIND_SOCKET, STL_AF_INET, STL_SOCK_STREAM, 0, STL_FALSE, 0,
                                  "127.0.0.1", aPort, &mErrorStack ) != STL_SUCCESS )
        {
            return false;
        }
        // Set before connecting, so that close() also finalizes a context whose connection attempt
        // failed.
        mContextReady = true;
        if( stlConnectContext( &mContext, 10000000, &mErrorStack ) != STL_SUCCESS )
        {
            return false;
        }
        // The order of the two calls matters: if the socket option fails, the memory manager is
        // never initialised and mManagerReady rightly stays false.
        if( cmlInitSockOption( &mContext, NULL, &mErrorStack ) != STL_SUCCESS ||
            cmlInitializeMemoryManager( &mManager, CML_DEFAULT_PACKET_SIZE, CML_DEFAULT_OPERATION_MEM_SIZE,
                                        &mErrorStack ) != STL_SUCCESS )
        {
            return false;
        }
        // This one flag also covers the handle and the sentence set up just below; close()
        // finalizes all three under it.
        mManagerReady = true;
        cmlInitializeHandle( &mHandle, &mContext, CML_WIRE_BYTE_ORDER_NATIVE, 0, 0, 0, &mErrorStack );
        cmlInitializeProtocolSentence( &mHandle, &mSentence, &mManager, &mErrorStack );
        return true;
    }

    void close()
    {
        // Teardown runs from the dependent objects to what they were built on: handle and
        // sentence, then the memory manager, then the socket context. Clearing each flag makes a
        // second call do nothing, which lets the destructor follow an explicit close().
        if( mManagerReady )
        {
            cmlFinalizeHandle( &mHandle, &mErrorStack );
            cmlFinalizeProtocolSentence( &mSentence, &mErrorStack );
            cmlFinalizeMemoryManager( &mManager, &mErrorStack );
            mManagerReady = false;
        }
        if( mContextReady )
        {
            stlFinalizeContext( &mContext, &mErrorStack );
            mContextReady = false;
        }
    }

    /* Version, PreHandshake and Handshake; the memory manager follows the packet size. */
    stlStatus handshake( const char * aRole = "" )
    {
        // Filled in by the Handshake result and then compared with the size the memory manager was
        // created with.
        stlInt32 sPacketSize = 0;

        STL_TRY( cmlWriteVersion( &mHandle, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlSendVersion( &mHandle, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlWritePreHandshakeCommand( &mHandle, CML_CONNECTION_MODE_DEFAULT, &mErrorStack ) == STL_SUCCESS );
        // Both counters return to 0 after the version has gone out and before the first
        // cmlSendPacket, so packet numbering begins with PreHandshake.
        mHandle.mSendSequence = 0;
        mHandle.mRecvSequence = 0;
        STL_TRY( cmlSendPacket( &mHandle, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlRecvPacket( &mHandle, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlReadPreHandshakeResult( &mHandle, &mErrorStack ) == STL_SUCCESS );

        // Handshake is written only after the PreHandshake result has been read; the two are
        // separate round trips and cannot share a send.
        STL_TRY( cmlWriteHandshakeCommand( &mHandle, aRole, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlSendPacket( &mHandle, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlRecvPacket( &mHandle, &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlReadHandshakeResult( &mHandle, &sPacketSize, &mErrorStack ) == STL_SUCCESS );

        // The manager was created with the default packet size before the peer's size was known. A
        // peer started with 64 leads to a rebuild here unless the default is also 64.
        if( sPacketSize != mManager.mPacketSize )
        {
            cmlFinalizeMemoryManager( &mManager, &mErrorStack );
            // Lowered while no manager exists, so a failed initialisation below does not make
            // close() finalize the old one a second time.
            mManagerReady = false;
            STL_TRY( cmlInitializeMemoryManager( &mManager, sPacketSize, CML_DEFAULT_OPERATION_MEM_SIZE,
                                                 &mErrorStack ) == STL_SUCCESS );
            mManagerReady = true;
            // The sentence was set up on the manager just replaced, so it has to be set up again
            // on the new one.
            cmlInitializeProtocolSentence( &mHandle, &mSentence, &mManager, &mErrorStack );
        }
        return STL_SUCCESS;

        STL_FINISH;
        return STL_FAILURE;
    }

    stlStatus login( const char * aUser, const char * aPassword )
    {
        stlChar sDigest[STL_ENCRYPTED_PASSWORD_SIZE];
        stlInt32 sDbCharset = 0;
        stlInt32 sCharset2 = 0;
        stlInt32 sValue2 = 0;

        STL_TRY( stlMakeEncryptedPassword( aPassword, (stlInt32)strlen( aPassword ), sDigest, sizeof( sDigest ),
                                           &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlWriteConnectCommand( &mHandle, CML_CONTROL_ALONE, aUser, sDigest, NULL, NULL, "velsql",
                                         (stlInt32)getpid(), 1, 32400, 1, 0, 0, &mErrorStack ) == STL_SUCCESS );
        // The digest is wiped as soon as the command is written. The same wipe after STL_FINISH
        // covers a failure that happens before this point.
        memset( sDigest, 0, sizeof( sDigest ) );
        STL_TRY( cmlSendPacket( &mHandle, &mErrorStack ) == STL_SUCCESS );
        // Unlike in handshake(), there is no cmlRecvPacket call before the read; from login on,
        // the results are read directly after the send.
        STL_TRY( cmlReadConnectResult( &mHandle, &mSessionId, &mSessionValue, &sDbCharset, &sCharset2, &sValue2,
                                       &mErrorStack ) == STL_SUCCESS );
        mDbCharset = sDbCharset;
        return STL_SUCCESS;

        STL_FINISH;
        memset( sDigest, 0, sizeof( sDigest ) );
        return STL_FAILURE;
    }

    // Reads one result only. The command must already have been sent, and all earlier results
    // read, because replies arrive in command order.
    stlStatus readExecDirect( ExecOutcome * aOut )
    {
        return cmlReadExecDirectResult( &mHandle, &aOut->mIsSkipped, &aOut->mStatementId, &aOut->mStatementType,
                                        &aOut->mRowCount, &aOut->mIsDescriptionChanged, &aOut->mHasResultSet,
                                        &aOut->mIsWithoutHold, &aOut->mIsUpdatable, &aOut->mSensitivity,
                                        &aOut->mIsTransactionStarted, &aOut->mNoticeCount, aOut->mNotices, NULL,
                                        &aOut->mIsSessionEnded, &aOut->mIsTransactionEnded, &mErrorStack );
    }

    /* ExecDirect alone, then a commit: a statement without a result set. */
    stlStatus execDirect( const std::string & aSql, ExecOutcome * aOut = nullptr )
    {
        // Takes the result when the caller passes no outcome of its own.
        ExecOutcome sOut;
        ExecOutcome * sTarget = ( aOut != nullptr ) ? aOut : &sOut;

        STL_TRY( cmlWriteExecDirectCommand( &mHandle, CML_CONTROL_ALONE, -1, 0, aSql.data(), aSql.size(),
                                            &mErrorStack ) == STL_SUCCESS );
        STL_TRY( cmlWriteTransactionCommand( &mHandle, CML_CONTROL_ALONE, CML_TRANSACTION_COMMIT,
                                             &mErrorStack ) == STL_SUCCESS );
        // Both commands leave in a single send, so the commit is already on its way before the
        // statement's outcome is known.
        STL_TRY( cmlSendPacket( &mHandle, &mErrorStack ) == STL_SUCCESS );
        if( readExecDirect( sTarget ) != STL_SUCCESS )
        {
            // The commit has its own reply even when the statement failed. It is read here and its
            // status dropped, since leaving it unread would make the next command take it for its
            // own result.
            STL_IGNORE( cmlReadTransactionResult( &mHandle, &mErrorStack ) );
            return STL_FAILURE;
        }
        STL_TRY( cmlReadTransactionResult( &mHandle, &mErrorStack ) == STL_SUCCESS );
        return STL_SUCCESS;

        STL_FINISH;
        return STL_FAILURE;
    }

    // All calls of the session report into this one stack. It is public, as is the handle, so
    // tests can issue protocol calls directly between the helper methods.
    stlErrorStack       mErrorStack;
    stlContext          mContext;
    cmlMemoryManager    mManager;
    cmlHandle           mHandle;
    cmlProtocolSentence mSentence;
    stlInt32            mSessionId = 0;
    stlInt64            mSessionValue = 0;
    stlInt32            mDbCharset = 0;

private:
    bool mContextReady = false;
    bool mManagerReady = false;
};

}  // namespace cmltest

#endif /* _CML_PEER_CLIENT_H_ */
