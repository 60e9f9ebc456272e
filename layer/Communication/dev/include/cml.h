/*
 * cml.h: the wire protocol client's public interface: the protocol handle
 * with its packet buffers and memory manager, the packet transport, and
 * one writer and one reader per command of the session protocol.
 *
 * Every command is written into the current message; the message leaves
 * with one cmlSendPacket, and then one result is read per command, in the
 * order the commands were written.  Every value the server sends is
 * checked before it is used: a value the protocol does not define pushes
 * CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL and marks the handle broken,
 * after which every transfer on it fails with
 * CML_ERRCODE_COMMUNICATION_LINK_FAILURE until the next version exchange.
 */
#ifndef _CML_H_
#define _CML_H_ 1

#include <stl.h>
#include <dtl.h>

/*
 * Message table of this layer (layer 24)
 */
#define CML_ERROR_LAYER_COMMUNICATION                24

#define CML_ERRCODE_COMMUNICATION_LINK_FAILURE       24000
#define CML_ERRCODE_INVALID_COMMUNICATION_PROTOCOL   24001
#define CML_ERRCODE_INVALID_DATA_DIRECTORY           24002
#define CML_ERRCODE_NOT_SUPPORTED_FUNCTION           24003
#define CML_ERRCODE_INVALID_INTERPROCESS_PROTOCOL    24004
#define CML_ERRCODE_ATTACH_STATIC_AREA               24005
#define CML_ERRCODE_INVALID_STRING_LENGTH            24006
#define CML_ERRCODE_COMMAND_SEQUENCE_MISMATCH        24007

/*
 * Protocol constants
 */
#define CML_PROTOCOL_MAJOR_VERSION       1
#define CML_PROTOCOL_MINOR_VERSION       3
#define CML_PROTOCOL_PATCH_VERSION       2

/* Wire byte order 0xFF: the client's own order; any other: big-endian. */
#define CML_WIRE_BYTE_ORDER_NATIVE       ( (stlUInt8)0xFF )
#define CML_WIRE_BYTE_ORDER_BIG_ENDIAN   ( (stlUInt8)0x00 )

#define CML_PACKET_HEADER_SIZE           8
#define CML_MIN_PACKET_ON_STREAM         32
#define CML_PACKET_LAST                  0x80
#define CML_SEQUENCE_MASK                0x7F

#define CML_DEFAULT_PACKET_SIZE          1024
/* Whole packets of a message wait in a send area of this size (or one packet) and leave in one write. */
#define CML_SEND_AREA_SIZE               65536
#define CML_DEFAULT_OPERATION_MEM_SIZE   32768
/* Packet sizes a Handshake result may name: a packet must hold its 32 bytes
 * on the stream; the upper bound keeps a wrong size from sizing buffers. */
#define CML_MIN_PACKET_SIZE              32
#define CML_MAX_PACKET_SIZE              ( 16 * 1024 * 1024 )
/* Room beyond one packet in the receive buffer: one recv takes a run of
 * packets, so a fetch stream costs a call per run rather than two per packet. */
#define CML_RECV_AHEAD_SIZE              ( 256 * 1024 )
/* Socket buffers of a session connection, sized for a result stream. */
#define CML_SOCKET_BUFFER_SIZE           ( 1024 * 1024 )

/* Connection modes of the PreHandshake command */
#define CML_CONNECTION_MODE_DEDICATED    1
#define CML_CONNECTION_MODE_SHARED       2
#define CML_CONNECTION_MODE_DEFAULT      3

/* Control byte of a command */
#define CML_CONTROL_NONE                 0
#define CML_CONTROL_HEAD                 1
#define CML_CONTROL_TAIL                 2
#define CML_CONTROL_ALONE                3

/* A statement the server does not know yet */
#define CML_STATEMENT_ID_UNDEFINED       STL_INT64_C( -1 )

/* Error-result status bytes */
#define CML_RESULT_STATUS_SUCCESS        0
#define CML_RESULT_STATUS_WARNING        1
#define CML_RESULT_STATUS_SKIPPED        4

/* Command codes */
#define CML_COMMAND_HANDSHAKE             1
#define CML_COMMAND_CONNECT               2
#define CML_COMMAND_DISCONNECT            3
#define CML_COMMAND_SETCONNATTR           5
#define CML_COMMAND_FREESTMT              6
#define CML_COMMAND_DESCRIBECOL           8
#define CML_COMMAND_TRANSACTION           9
#define CML_COMMAND_PREPARE               10
#define CML_COMMAND_EXECDIRECT            11
#define CML_COMMAND_EXECUTE               12
#define CML_COMMAND_GETOUTBINDDATA        13
#define CML_COMMAND_FETCH                 14
#define CML_COMMAND_TARGETTYPE            15
#define CML_COMMAND_BINDTYPE              16
#define CML_COMMAND_BINDDATA              17
#define CML_COMMAND_GETSTMTATTR           18
#define CML_COMMAND_SETSTMTATTR           19
#define CML_COMMAND_NUMPARAMS             20
#define CML_COMMAND_NUMRESULTCOLS         21
#define CML_COMMAND_GETCURSORNAME         22
#define CML_COMMAND_SETCURSORNAME         23
#define CML_COMMAND_SETPOS                24
#define CML_COMMAND_CLOSECURSOR           25
#define CML_COMMAND_STARTUP               26
#define CML_COMMAND_XA_CLOSE              27
#define CML_COMMAND_XA_COMMIT             28
#define CML_COMMAND_XA_ROLLBACK           29
#define CML_COMMAND_XA_PREPARE            30
#define CML_COMMAND_XA_START              31
#define CML_COMMAND_XA_END                32
#define CML_COMMAND_XA_FORGET             33
#define CML_COMMAND_XA_RECOVER            34
#define CML_COMMAND_PARAMETERTYPE         35
#define CML_COMMAND_PREHANDSHAKE          38
#define CML_COMMAND_TARGETTYPEWITHNAME    39

/* Transaction operations */
#define CML_TRANSACTION_COMMIT            0
#define CML_TRANSACTION_ROLLBACK          1

/* SetConnAttr and Set/GetStmtAttr: value kind of an integer */
#define CML_VALUE_KIND_INTEGER            2

/* Notices of an execution result */
#define CML_NOTICE_TRANSACTION_ENDED      1
#define CML_NOTICE_TIME_ZONE              2
#define CML_NOTICE_CHARACTER_SET          3
#define CML_NOTICE_SESSION_ENDED          4
#define CML_NOTICE_MAX_COUNT              4
#define CML_NOTICE_TEXT_SIZE              128
#define CML_NOTICE_VALUE_FORM_NUMBER      2

/* Fetch row statuses */
#define CML_ROW_STATUS_SUCCESS            1
#define CML_ROW_STATUS_ADDED              2
#define CML_ROW_STATUS_UPDATED            3
#define CML_ROW_STATUS_DELETED            4

/* Parameter section of BindData for a parameter without input value */
#define CML_BIND_DATA_NO_INPUT            ( (stlUInt8)0xFF )

/* DescribeCol texts: at most 128 bytes and a NUL */
#define CML_DESCRIBE_TEXT_BUFFER_SIZE     129
#define CML_DESCRIBE_TEXT_COUNT           9
#define CML_DESCRIBE_FLAG_COUNT           9
/* TargetTypeWithName names: at most 127 bytes and a NUL */
#define CML_TARGET_NAME_SIZE              128
/* Result columns and parameters a statement may have: the ODBC counts are 16-bit */
#define CML_MAX_COLUMN_COUNT              STL_INT16_MAX
#define CML_MAX_PARAMETER_COUNT           STL_INT16_MAX
/* Result columns a target-type result may announce */
#define CML_MAX_TARGET_COLUMN_COUNT       CML_MAX_COLUMN_COUNT

/* Static-area record file */
#define CML_STATIC_AREA_INFO_SIZE         80
#define CML_STATIC_AREA_FILE_NAME         "conf/shmstatic_info"
#define CML_DATA_DIRECTORY_ENV            "VELLUMBASE_DATA"

/*
 * Records
 */

/* The region allocator that owns one connection's packet buffers. */
typedef struct cmlMemoryManager
{
    stlRegionMem    mRegionMem;
    stlInt64        mPacketSize;
    stlChar       * mSendBuffer;        /* the send area: queued packets, then the one being written */
    stlInt64        mSendAreaSize;      /* bytes at mSendBuffer, at least one packet */
    /* mRecvBufferSize bytes: one packet and CML_RECV_AHEAD_SIZE read ahead */
    stlChar       * mRecvBuffer;
    stlInt64        mRecvBufferSize;
    stlRegionMark   mOperationMark;
    stlInt64        mOperationMemSize;
    void          * mOperationMem;
} cmlMemoryManager;

/* One connection's packet buffers and where reading and writing stand. */
typedef struct cmlProtocolSentence
{
    cmlMemoryManager * mMemoryManager;
    stlChar          * mSendBuffer;
    stlChar          * mWritePos;
    stlChar          * mWriteEnd;
    /* the current packet, inside the manager's receive buffer (cmgRecv moves it) */
    stlChar          * mRecvBuffer;
    stlChar          * mReadPos;
    stlChar          * mReadEnd;
    stlInt8            mEndOfMessage;
    stlInt32           mPayloadLength;
    stlInt64           mLastStatementId;
    /* a packet of the message being written has already gone to the stream */
    stlBool            mPartLeft;
    /* received bytes not handed out yet: the packets after the current one */
    stlChar          * mAheadStart;
    stlChar          * mAheadEnd;
} cmlProtocolSentence;

/* One connection's protocol handle. */
typedef struct cmlHandle
{
    /* the socket the handle sends and receives on; the connection's, not owned here */
    stlContext          * mContext;
    /* the server's protocol version, from the version exchange */
    stlInt16              mPeerMajorVersion;
    stlInt16              mPeerMinorVersion;
    stlInt16              mPeerPatchVersion;
    /* byte order of values on the wire, agreed at the PreHandshake; CML_WIRE_BYTE_ORDER_NATIVE until then */
    stlUInt8              mWireByteOrder;
    /* sequence number (CML_SEQUENCE_MASK) of the next message sent, stepped by each message's last packet */
    stlUInt8              mSendSequence;
    /* sequence number of the next message received, stepped likewise */
    stlUInt8              mRecvSequence;
    /* the packet buffers and where writing and reading stand (cmlInitializeProtocolSentence) */
    cmlProtocolSentence * mSentence;
    /* set by a protocol violation or a failed transfer; cleared by cmlWriteVersion */
    stlBool               mIsBroken;
    /* stlNow time after which a receive fails with 11039; 0 waits without limit (cmlSetRecvDeadline) */
    stlTime               mRecvDeadline;
} cmlHandle;

/* Largest fixed-width value image (INTERVAL DAY TO SECOND, ROWID). */
#define CMP_CURSOR_SCRATCH_SIZE  16

/* Position and end in the current packet, with room to turn an image around. */
typedef struct cmpCursor
{
    stlChar * mPos;
    stlChar * mEnd;
    stlChar   mScratch[CMP_CURSOR_SCRATCH_SIZE];
} cmpCursor;

/* A notice of an ExecDirect or Execute result. */
typedef struct cmlSessionNotice
{
    stlInt32 mKind;
    union
    {
        stlInt32 mNumber;
        stlChar  mText[CML_NOTICE_TEXT_SIZE];
    } mValue;
} cmlSessionNotice;

static_assert( sizeof( cmlSessionNotice ) == 4 + CML_NOTICE_TEXT_SIZE );

/*
 * What the notices after the caller's four still change in the session: the
 * last time zone and the last character set among them (numbers only).
 * Applied after the four kept ones, they leave the session as the whole list
 * would.
 */
typedef struct cmlLaterNotices
{
    stlBool  mHasTimeZone;
    stlInt32 mTimeZone;
    stlBool  mHasCharacterSet;
    stlInt32 mCharacterSet;
} cmlLaterNotices;

/* One entry of a TargetType or TargetTypeWithName result. */
typedef struct cmlTargetTypeInfo
{
    stlUInt8 mDataType;
    stlUInt8 mLengthUnit;
    stlUInt8 mIntervalIndicator;
    stlInt64 mPrecision;
    stlInt64 mScale;
    stlChar  mName[CML_TARGET_NAME_SIZE];
} cmlTargetTypeInfo;

/* The values of one result column or one parameter, one record per row. */
typedef struct zlcValueBlock
{
    stlInt8        mIsArray;
    stlInt32       mValueCount;
    stlInt32       mRowCount;
    stlInt32       mStartIndex;
    stlInt64       mPrecision;
    stlInt64       mScale;
    stlInt32       mLengthUnit;
    stlInt32       mIntervalIndicator;
    stlInt64       mValueSize;
    dtlDataValue * mValues;
} zlcValueBlock;

/* A statement's blocks, chained in column order. */
typedef struct zlcValueBlockNode
{
    zlcValueBlock            * mBlock;
    struct zlcValueBlockNode * mNext;
} zlcValueBlockNode;

/*
 * Gives aDataValue a buffer of at least its mLength bytes (mValue and
 * mBufferSize); the first aKeepLength bytes of the old buffer are kept, the
 * rest of its content need not be.
 */
typedef stlStatus (*cmlReallocLongVaryingFunc)( cmlHandle     * aHandle,
                                                dtlDataValue  * aDataValue,
                                                stlInt64        aKeepLength,
                                                void          * aCallbackContext,
                                                stlErrorStack * aErrorStack );

/*
 * Process
 */
stlStatus cmlInitialize();
stlStatus cmlTerminate();

/*
 * Connection set-up and tear-down
 */
stlStatus cmlInitializeMemoryManager( cmlMemoryManager * aMemoryManager,
                                      stlInt64           aPacketSize,
                                      stlInt64           aOperationMemSize,
                                      stlErrorStack    * aErrorStack );
stlStatus cmlFinalizeMemoryManager( cmlMemoryManager * aMemoryManager, stlErrorStack * aErrorStack );
stlStatus cmlInitializeHandle( cmlHandle     * aHandle,
                               stlContext    * aContext,
                               stlUInt8        aWireByteOrder,
                               stlInt16        aMajorVersion,
                               stlInt16        aMinorVersion,
                               stlInt16        aPatchVersion,
                               stlErrorStack * aErrorStack );
stlStatus cmlFinalizeHandle( cmlHandle * aHandle, stlErrorStack * aErrorStack );
/*
 * Bounds every later receive on the handle: waiting for bytes past
 * aDeadline (stlNow's clock) fails with 11039 and breaks the link; 0 lifts
 * the bound.
 */
void      cmlSetRecvDeadline( cmlHandle * aHandle, stlTime aDeadline );
stlStatus cmlInitializeProtocolSentence( cmlHandle           * aHandle,
                                         cmlProtocolSentence * aSentence,
                                         cmlMemoryManager    * aMemoryManager,
                                         stlErrorStack       * aErrorStack );
stlStatus cmlFinalizeProtocolSentence( cmlProtocolSentence * aSentence, stlErrorStack * aErrorStack );
stlStatus cmlInitSockOption( stlContext * aContext, void * aReserved, stlErrorStack * aErrorStack );

/*
 * Packets
 */
stlStatus cmpBeginWriting( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );
stlStatus cmpEndWriting( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );
stlStatus cmpWriteNBytes( cmlHandle     * aHandle,
                          cmpCursor     * aCursor,
                          const void    * aSource,
                          stlInt64        aLength,
                          stlErrorStack * aErrorStack );
stlStatus cmlFlushPacket( cmlHandle * aHandle, stlErrorStack * aErrorStack );
/* Ends the current packet of a message that goes on; it leaves with the next flush, send or full area. */
stlStatus cmlQueuePacket( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlSendPacket( cmlHandle * aHandle, stlErrorStack * aErrorStack );
/*
 * Forgets the message being written, when none of it has gone to the
 * stream yet: STL_TRUE then; STL_FALSE leaves it to be sent whole.
 */
stlBool   cmlDiscardMessage( cmlHandle * aHandle );
stlStatus cmlSendPacketInternal( cmlHandle * aHandle, stlUInt8 aFlags, stlErrorStack * aErrorStack );
stlStatus cmlSendVersion( cmlHandle * aHandle, stlErrorStack * aErrorStack );
/*
 * A result that reads well but that the caller cannot accept: the handle is
 * marked broken, as for a value the protocol does not define.  Always fails.
 */
stlStatus cmlProtocolError( cmlHandle * aHandle, const stlChar * aDetail, stlErrorStack * aErrorStack );
stlStatus cmlSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const stlChar * aBuffer,
                   stlInt64        aLength,
                   stlInt32        aPad,
                   stlErrorStack * aErrorStack );
stlStatus cmgSend( stlInt32        aSocket,
                   stlInt8         aIoKind,
                   const stlChar * aBuffer,
                   stlInt64        aLength,
                   stlInt32        aPad,
                   stlErrorStack * aErrorStack );

stlStatus cmlRecvPacket( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmgRecv( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmpBeginReading( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );
stlStatus cmpEndReading( cmlHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );
stlStatus cmpReadNBytes( cmlHandle     * aHandle,
                         cmpCursor     * aCursor,
                         void          * aTarget,
                         stlInt64        aLength,
                         stlErrorStack * aErrorStack );
stlStatus cmgAllocOperationMem( cmlHandle     * aHandle,
                                stlInt64        aSize,
                                void         ** aMemory,
                                stlErrorStack * aErrorStack );
/* aBuffer holds aBufferSize bytes; a packet that would not fit is refused. */
stlStatus cmlRecvRequestAsync( stlContext    * aContext,
                               stlChar       * aBuffer,
                               stlInt32        aBufferSize,
                               void          * aIgnored,
                               stlInt32      * aReceived,
                               stlInt32      * aPayloadLength,
                               stlInt8       * aEndFlag,
                               stlBool       * aIsComplete,
                               stlErrorStack * aErrorStack );
stlStatus cmgRecvRequestAsync( stlContext    * aContext,
                               stlChar       * aBuffer,
                               stlInt32        aBufferSize,
                               stlInt32      * aReceived,
                               stlInt32      * aPayloadLength,
                               stlInt8       * aEndFlag,
                               stlBool       * aIsComplete,
                               stlErrorStack * aErrorStack );

/*
 * Result envelopes
 */
stlStatus cmpReadErrorResult( cmlHandle     * aHandle,
                              stlBool       * aIsSkipped,
                              cmpCursor     * aCursor,
                              stlErrorStack * aErrorStack );
stlStatus cmpReadXaErrorResult( cmlHandle     * aHandle,
                                stlBool       * aIsSkipped,
                                cmpCursor     * aCursor,
                                stlInt32      * aXaReturnCode,
                                stlErrorStack * aErrorStack );
stlStatus cmpWriteErrorResult( cmlHandle     * aHandle,
                               cmpCursor     * aCursor,
                               stlErrorStack * aErrorStack );

/*
 * Version exchange and handshake
 */
stlStatus cmlWriteVersion( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWritePreHandshakeCommand( cmlHandle * aHandle, stlInt32 aMode, stlErrorStack * aErrorStack );
stlStatus cmlReadPreHandshakeResult( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteHandshakeCommand( cmlHandle     * aHandle,
                                    const stlChar * aRole,
                                    stlErrorStack * aErrorStack );
stlStatus cmlReadHandshakeResult( cmlHandle * aHandle, stlInt32 * aPacketSize, stlErrorStack * aErrorStack );

stlStatus cmlReadVersion( cmlHandle     * aHandle,
                          stlInt16      * aMajorVersion,
                          stlInt16      * aMinorVersion,
                          stlInt16      * aPatchVersion,
                          stlErrorStack * aErrorStack );
stlStatus cmlReadPreHandshake( cmlHandle * aHandle, stlInt32 * aMode, stlErrorStack * aErrorStack );
stlStatus cmlWritePreHandshakeResult( cmlHandle * aHandle, stlErrorStack * aErrorStack );

/*
 * Connection commands
 */
stlStatus cmlWriteConnectCommand( cmlHandle     * aHandle,
                                  stlInt8         aControl,
                                  const stlChar * aUserName,
                                  const stlChar * aPasswordDigest,
                                  const stlChar * aNewPassword,
                                  const stlChar * aCurrentPassword,
                                  const stlChar * aProgramName,
                                  stlInt32        aProcessId,
                                  stlInt16        aCharacterSet,
                                  stlInt32        aTimezone,
                                  stlInt8         aConstant,
                                  stlInt8         aFailoverType,
                                  stlInt8         aFailoverReconnect,
                                  stlErrorStack * aErrorStack );
stlStatus cmlReadConnectResult( cmlHandle     * aHandle,
                                stlInt32      * aSessionId,
                                stlInt64      * aSessionValue,
                                stlInt32      * aDbCharacterSet,
                                stlInt32      * aSecondCharacterSet,
                                stlInt32      * aSessionValue2,
                                stlErrorStack * aErrorStack );
stlStatus cmlWriteStartupCommand( cmlHandle * aHandle, stlInt8 aControl, stlErrorStack * aErrorStack );
stlStatus cmlReadStartupResult( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteDisconnectCommand( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadDisconnectResult( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteSetConnAttrCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt32        aAttribute,
                                      stlInt8         aValueKind,
                                      const void    * aValue,
                                      stlInt32        aValueLength,
                                      stlErrorStack * aErrorStack );
stlStatus cmlReadSetConnAttrResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack );
stlStatus cmlWriteTransactionCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt16        aOperation,
                                      stlErrorStack * aErrorStack );
stlStatus cmlReadTransactionResult( cmlHandle * aHandle, stlErrorStack * aErrorStack );

/*
 * XA commands
 */
stlStatus cmlWriteXaCloseCommand( cmlHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteXaCommand( cmlHandle     * aHandle,
                             stlInt16        aType,
                             const XID     * aXid,
                             stlInt32        aRmId,
                             stlInt64        aFlags,
                             stlErrorStack * aErrorStack );
stlStatus cmlWriteXaRecoverCommand( cmlHandle     * aHandle,
                                    stlInt64        aCount,
                                    stlInt32        aRmId,
                                    stlInt64        aFlags,
                                    stlErrorStack * aErrorStack );
stlStatus cmlReadXaResult( cmlHandle     * aHandle,
                           stlInt16      * aResultType,
                           stlInt32      * aXaReturnCode,
                           stlErrorStack * aErrorStack );
/* aXids holds aXidCapacity records (the count the recover command asked for). */
stlStatus cmlReadXaRecoverResult( cmlHandle     * aHandle,
                                  stlInt64      * aXidCount,
                                  XID           * aXids,
                                  stlInt64        aXidCapacity,
                                  stlInt32      * aXaReturnCode,
                                  stlErrorStack * aErrorStack );

/*
 * Static-area record file
 */
stlStatus cmlLoadStaticAreaInfo( const stlChar * aDirectory, void * aRecord, stlErrorStack * aErrorStack );
stlStatus cmlSaveStaticAreaInfo( const stlChar * aDirectory,
                                 const void    * aRecord,
                                 stlErrorStack * aErrorStack );

/*
 * Statement execution
 */
stlStatus cmlWritePrepareCommand( cmlHandle     * aHandle,
                                  stlInt8         aControl,
                                  stlInt64        aStatementId,
                                  const stlChar * aSqlText,
                                  stlInt64        aSqlTextLength,
                                  stlErrorStack * aErrorStack );
stlStatus cmlReadPrepareResult( cmlHandle     * aHandle,
                                stlBool       * aIsSkipped,
                                stlInt64      * aStatementId,
                                stlInt32      * aStatementType,
                                stlInt8       * aIsTransactionStarted,
                                stlInt8       * aHasResultSet,
                                stlInt8       * aIsWithoutHold,
                                stlInt8       * aIsUpdatable,
                                stlInt8       * aSensitivity,
                                stlErrorStack * aErrorStack );
stlStatus cmlWriteExecDirectCommand( cmlHandle     * aHandle,
                                     stlInt8         aControl,
                                     stlInt64        aStatementId,
                                     stlInt8         aHasParameterTypes,
                                     const stlChar * aSqlText,
                                     stlInt64        aSqlTextLength,
                                     stlErrorStack * aErrorStack );
stlStatus cmlReadExecDirectResult( cmlHandle        * aHandle,
                                   stlBool          * aIsSkipped,
                                   stlInt64         * aStatementId,
                                   stlInt32         * aStatementType,
                                   stlInt64         * aAffectedRowCount,
                                   stlInt8          * aIsDescriptionChanged,
                                   stlInt8          * aHasResultSet,
                                   stlInt8          * aIsWithoutHold,
                                   stlInt8          * aIsUpdatable,
                                   stlInt8          * aSensitivity,
                                   stlInt8          * aIsTransactionStarted,
                                   stlInt8          * aNoticeCount,
                                   cmlSessionNotice * aNotices,
                                   cmlLaterNotices  * aLaterNotices,
                                   stlBool          * aIsSessionEnded,
                                   stlBool          * aIsTransactionEnded,
                                   stlErrorStack    * aErrorStack );
stlStatus cmlWriteExecuteCommand( cmlHandle     * aHandle,
                                  stlInt8         aControl,
                                  stlInt64        aStatementId,
                                  stlInt8         aIsFirstExecution,
                                  stlErrorStack * aErrorStack );
stlStatus cmlReadExecuteResult( cmlHandle        * aHandle,
                                stlBool          * aIsSkipped,
                                stlInt64         * aAffectedRowCount,
                                stlInt8          * aIsDescriptionChanged,
                                stlInt8          * aHasResultSet,
                                stlInt8          * aIsTransactionStarted,
                                stlInt8          * aNoticeCount,
                                cmlSessionNotice * aNotices,
                                cmlLaterNotices  * aLaterNotices,
                                stlBool          * aIsSessionEnded,
                                stlBool          * aIsTransactionEnded,
                                stlErrorStack    * aErrorStack );

/*
 * Rows of a non-atomic parameter array whose BindData and Execute results
 * both succeeded plainly: no diagnostics, no result set, no transaction
 * begun, no notices.  Takes at most aMaxRows such pairs from the packet at
 * hand and stops before the first pair that is anything else; the general
 * readers take that one.  Never fails and never receives.
 */
#define CML_PLAIN_ROW_RESULTS_SIZE  9
void cmlReadPlainRowResults( cmlHandle * aHandle,
                             stlInt64    aMaxRows,
                             stlInt64  * aRowsRead,
                             stlInt64  * aAffectedRowCount );

/*
 * Fetch
 *
 * The rows land at the first column block's mRowCount onwards; every
 * column block must hold at least as many records as the others' mValueCount
 * says, and aRowStatus as many bytes: element r receives row r's status.
 */
stlStatus cmlWriteFetchCommand( cmlHandle     * aHandle,
                                stlInt8         aControl,
                                stlInt64        aStatementId,
                                stlInt64        aPosition,
                                stlInt32        aCount,
                                stlErrorStack * aErrorStack );
stlStatus cmlReadFetchResult( cmlHandle                 * aHandle,
                              stlBool                   * aIsSkipped,
                              zlcValueBlockNode         * aColumnNode,
                              stlInt64                  * aFirstRowIdx,
                              stlInt64                  * aLastRowIdx,
                              stlInt8                   * aRowStatus,
                              stlInt8                   * aIsCursorClosed,
                              cmlReallocLongVaryingFunc   aReallocFunc,
                              void                      * aCallbackContext,
                              stlErrorStack             * aErrorStack );

/*
 * Gives every column's block of aColumnNode room for at least aRows rows
 * (records with their buffers), keeping the records it holds; the context
 * is the reallocation callback's.
 */
typedef stlStatus (*cmlGrowBlocksFunc)( zlcValueBlockNode * aColumnNode,
                                        stlInt32            aRows,
                                        void              * aCallbackContext,
                                        stlErrorStack     * aErrorStack );

/*
 * cmlReadFetchResult into blocks that may hold fewer rows than the aAskedRows
 * the Fetch asked for: before the rows of a row block are stored, aGrowFunc
 * makes room for them, never for more than aAskedRows in all.
 */
stlStatus cmlReadFetchResultGrowing( cmlHandle                 * aHandle,
                                     stlBool                   * aIsSkipped,
                                     zlcValueBlockNode         * aColumnNode,
                                     stlInt32                    aAskedRows,
                                     cmlGrowBlocksFunc           aGrowFunc,
                                     stlInt64                  * aFirstRowIdx,
                                     stlInt64                  * aLastRowIdx,
                                     stlInt8                   * aRowStatus,
                                     stlInt8                   * aIsCursorClosed,
                                     cmlReallocLongVaryingFunc   aReallocFunc,
                                     void                      * aCallbackContext,
                                     stlErrorStack             * aErrorStack );

/*
 * Description
 */
stlStatus cmlWriteDescribeColCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlInt32        aColumnIdx,
                                      stlErrorStack * aErrorStack );
/* Each text buffer holds CML_DESCRIBE_TEXT_BUFFER_SIZE bytes. */
stlStatus cmlReadDescribeColResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlChar       * aCatalogName,
                                    stlChar       * aSchemaName,
                                    stlChar       * aTableName,
                                    stlChar       * aBaseTableName,
                                    stlChar       * aColumnName,
                                    stlChar       * aColumnLabel,
                                    stlChar       * aBaseColumnName,
                                    stlChar       * aLiteralPrefix,
                                    stlChar       * aLiteralSuffix,
                                    stlInt32      * aDataType,
                                    stlInt16      * aIntervalCode,
                                    stlInt16      * aNumPrecRadix,
                                    stlInt16      * aDateTimeIntervalPrecision,
                                    stlInt64      * aDisplaySize,
                                    stlInt32      * aStringLengthUnit,
                                    stlInt64      * aCharacterLength,
                                    stlInt64      * aOctetLength,
                                    stlInt32      * aPrecision,
                                    stlInt32      * aScale,
                                    stlBool       * aNullable,
                                    stlBool       * aUnnamed,
                                    stlBool       * aCaseSensitive,
                                    stlBool       * aUnsigned,
                                    stlBool       * aFixedPrecScale,
                                    stlBool       * aUpdatable,
                                    stlBool       * aAutoUnique,
                                    stlBool       * aRowVersion,
                                    stlBool       * aSearchable,
                                    stlErrorStack * aErrorStack );
stlStatus cmlWriteNumResultColsCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlErrorStack * aErrorStack );
stlStatus cmlReadNumResultColsResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt32      * aColumnCount,
                                      stlErrorStack * aErrorStack );
stlStatus cmlWriteNumParamsCommand( cmlHandle     * aHandle,
                                    stlInt8         aControl,
                                    stlInt64        aStatementId,
                                    stlErrorStack * aErrorStack );
stlStatus cmlReadNumParamsResult( cmlHandle     * aHandle,
                                  stlBool       * aIsSkipped,
                                  stlInt32      * aParameterCount,
                                  stlErrorStack * aErrorStack );
stlStatus cmlWriteParameterTypeCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlInt32        aParameterIdx,
                                        stlErrorStack * aErrorStack );
stlStatus cmlReadParameterTypeResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt16      * aInputOutputType,
                                      stlErrorStack * aErrorStack );

/*
 * Binding
 */
stlStatus cmlWriteBindTypeCommand( cmlHandle     * aHandle,
                                   stlInt8         aControl,
                                   stlInt64        aStatementId,
                                   stlInt32        aParameterIdx,
                                   stlInt8         aInputOutputType,
                                   stlInt8         aDataType,
                                   stlInt64        aArgNum1,
                                   stlInt64        aArgNum2,
                                   stlInt8         aStringLengthUnit,
                                   stlInt8         aIntervalIndicator,
                                   stlErrorStack * aErrorStack );
stlStatus cmlReadBindTypeResult( cmlHandle     * aHandle,
                                 stlBool       * aIsSkipped,
                                 stlInt64      * aStatementId,
                                 stlErrorStack * aErrorStack );
stlStatus cmlWriteBindDataBeginCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlInt32        aParameterCount,
                                        stlInt64        aRowCount,
                                        stlErrorStack * aErrorStack );
stlStatus cmlWriteBindDataCommand( cmlHandle     * aHandle,
                                   stlBool         aHasNoInput,
                                   stlInt64        aRowCount,
                                   dtlDataValue  * aValues,
                                   stlErrorStack * aErrorStack );
/*
 * A whole BindData in one pass: the head as cmlWriteBindDataBeginCommand
 * writes it, then each of aParameterCount parameters as
 * cmlWriteBindDataCommand would, aColumns[i] NULL for one without input.
 */
stlStatus cmlWriteBindDataRows( cmlHandle           * aHandle,
                                stlInt8               aControl,
                                stlInt64              aStatementId,
                                stlInt32              aParameterCount,
                                stlInt64              aRowCount,
                                dtlDataValue * const * aColumns,
                                stlErrorStack       * aErrorStack );
stlStatus cmlReadBindDataResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack );
stlStatus cmlWriteGetOutBindDataCommand( cmlHandle     * aHandle,
                                         stlInt8         aControl,
                                         stlInt64        aStatementId,
                                         stlInt32        aParameterIdx,
                                         stlErrorStack * aErrorStack );
stlStatus cmlReadGetOutBindDataResult( cmlHandle                 * aHandle,
                                       stlBool                   * aIsSkipped,
                                       dtlDataValue              * aValue,
                                       cmlReallocLongVaryingFunc   aReallocFunc,
                                       void                      * aCallbackContext,
                                       stlErrorStack             * aErrorStack );

/*
 * Target types
 */
stlStatus cmlWriteTargetTypeCommand( cmlHandle     * aHandle,
                                     stlInt8         aControl,
                                     stlInt64        aStatementId,
                                     stlErrorStack * aErrorStack );
stlStatus cmlReadTargetTypeResult( cmlHandle          * aHandle,
                                   stlBool            * aIsSkipped,
                                   stlInt8            * aIsChanged,
                                   stlInt32           * aColumnCount,
                                   cmlTargetTypeInfo ** aTargetTypes,
                                   stlErrorStack      * aErrorStack );
stlStatus cmlWriteTargetTypeWithNameCommand( cmlHandle     * aHandle,
                                             stlInt8         aControl,
                                             stlInt64        aStatementId,
                                             stlErrorStack * aErrorStack );
stlStatus cmlReadTargetTypeWithNameResult( cmlHandle          * aHandle,
                                           stlBool            * aIsSkipped,
                                           stlInt8            * aIsChanged,
                                           stlInt32           * aColumnCount,
                                           cmlTargetTypeInfo ** aTargetTypes,
                                           stlErrorStack      * aErrorStack );

/*
 * Statement attributes and cursors
 */
stlStatus cmlWriteGetStmtAttrCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlInt32        aAttribute,
                                      stlInt32        aBufferLength,
                                      stlErrorStack * aErrorStack );
/*
 * aValue holds aBufferLength bytes: an int32 for an integer value, else
 * the text (no terminator is added; bytes beyond aBufferLength are dropped).
 */
stlStatus cmlReadGetStmtAttrResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlInt64      * aStatementId,
                                    stlInt32      * aAttribute,
                                    stlInt32      * aValueKind,
                                    void          * aValue,
                                    stlInt32        aBufferLength,
                                    stlInt32      * aCopiedLength,
                                    stlInt32      * aValueLength,
                                    stlErrorStack * aErrorStack );
stlStatus cmlWriteSetStmtAttrCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlInt32        aAttribute,
                                      stlInt8         aValueKind,
                                      const void    * aValue,
                                      stlInt32        aValueLength,
                                      stlErrorStack * aErrorStack );
stlStatus cmlReadSetStmtAttrResult( cmlHandle     * aHandle,
                                    stlBool       * aIsSkipped,
                                    stlInt64      * aStatementId,
                                    stlErrorStack * aErrorStack );
stlStatus cmlWriteGetCursorNameCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        stlErrorStack * aErrorStack );
/* The name and a NUL go into aNameBuffer of aNameBufferSize bytes (cut to fit). */
stlStatus cmlReadGetCursorNameResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt64      * aStatementId,
                                      stlChar       * aNameBuffer,
                                      stlInt32        aNameBufferSize,
                                      stlErrorStack * aErrorStack );
stlStatus cmlWriteSetCursorNameCommand( cmlHandle     * aHandle,
                                        stlInt8         aControl,
                                        stlInt64        aStatementId,
                                        const stlChar * aCursorName,
                                        stlErrorStack * aErrorStack );
stlStatus cmlReadSetCursorNameResult( cmlHandle     * aHandle,
                                      stlBool       * aIsSkipped,
                                      stlInt64      * aStatementId,
                                      stlErrorStack * aErrorStack );
stlStatus cmlWriteSetPosCommand( cmlHandle     * aHandle,
                                 stlInt8         aControl,
                                 stlInt64        aStatementId,
                                 stlInt64        aRowNumber,
                                 stlInt16        aOperation,
                                 stlErrorStack * aErrorStack );
stlStatus cmlReadSetPosResult( cmlHandle     * aHandle,
                               stlBool       * aIsSkipped,
                               stlInt64      * aStatementId,
                               stlErrorStack * aErrorStack );
stlStatus cmlWriteCloseCursorCommand( cmlHandle     * aHandle,
                                      stlInt8         aControl,
                                      stlInt64        aStatementId,
                                      stlErrorStack * aErrorStack );
stlStatus cmlReadCloseCursorResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack );
stlStatus cmlWriteFreeStmtCommand( cmlHandle     * aHandle,
                                   stlInt8         aControl,
                                   stlInt64        aStatementId,
                                   stlInt16        aOption,
                                   stlErrorStack * aErrorStack );
stlStatus cmlReadFreeStmtResult( cmlHandle * aHandle, stlBool * aIsSkipped, stlErrorStack * aErrorStack );

/*
 * Locator protocol: request and reply over UDP datagrams with the location
 * service.  A datagram is a 27-byte header and at most 32,741 payload bytes;
 * a longer message is cut into numbered fragments, and no item crosses the
 * border of a fragment's chunk.
 */
#define CML_LP_DATAGRAM_SIZE          32768
#define CML_LP_HEADER_SIZE            27
#define CML_LP_CHUNK_SIZE             ( CML_LP_DATAGRAM_SIZE - CML_LP_HEADER_SIZE )
#define CML_LP_MIN_DATAGRAM_SIZE      32
#define CML_LP_MAJOR_VERSION          1
#define CML_LP_MINOR_VERSION          1
#define CML_LP_PATCH_VERSION          1
#define CML_LP_DEFAULT_TIMEOUT        STL_INT64_C( 10000000 )
#define CML_LP_SEQUENCE_MASK          STL_UINT64_C( 0xFFFFFFFFFFFF )
#define CML_LP_FRAGMENT_MASK          0x7FFF
#define CML_LP_FRAGMENT_SHIFT         48
#define CML_LP_LAST_SHIFT             63
/*
 * Fragments a reply may have: a datagram cannot make the client allocate
 * more than this many chunks (about 2 MiB; a service of some 1,800
 * members).  A reply with a higher fragment number is refused at once
 * (24001).  The client's socket asks for a receive buffer that holds a
 * whole reply of this length, sent as one burst.
 */
#define CML_LP_MAX_REPLY_FRAGMENTS    64
#define CML_LP_RECV_BUFFER_SIZE       ( ( CML_LP_MAX_REPLY_FRAGMENTS + 1 ) * CML_LP_DATAGRAM_SIZE )
/* Limits of the strings a reader accepts */
#define CML_LP_NAME_MAX_LENGTH        127
#define CML_LP_HOME_MAX_LENGTH        1023
#define CML_LP_NAME_SLOT_SIZE         128
#define CML_LP_HOME_SLOT_SIZE         1024

/* Status of an LP error result */
#define CML_LP_RESULT_NO_ERROR        0
#define CML_LP_RESULT_ERRORS          2

/* Command types */
#define CML_LP_CMD_MEMBER_LOCATION            1
#define CML_LP_CMD_IMPORT_LOCATION_FILE       2
#define CML_LP_CMD_EXPORT_LOCATION_FILE       3
#define CML_LP_CMD_ADD_MEMBER_LOCATION        4
#define CML_LP_CMD_DROP_MEMBER_LOCATION       5
#define CML_LP_CMD_FAILOVER                   6
#define CML_LP_CMD_FAILOVER_QUERY             7
#define CML_LP_CMD_FAILOVER_RESULT            8
#define CML_LP_CMD_FAILOVER_RESULT_BROADCAST  9
#define CML_LP_CMD_NOTIFY_SELF_LOCATION       10
#define CML_LP_CMD_ADD_SERVICE                11
#define CML_LP_CMD_DROP_SERVICE               12
#define CML_LP_CMD_GET_SERVICE                13
#define CML_LP_CMD_LIST_SERVICE               14
#define CML_LP_CMD_COUNT                      15

extern const stlChar * const gCmlLpCommandStr[CML_LP_CMD_COUNT];

/*
 * One locator endpoint.  The caller declares it, owns its context and
 * allocator, and releases them after cmlFinalizeLpHandle.
 */
typedef struct cmlLpHandle
{
    stlContext          * mContext;          /* the caller's datagram context */
    stlPollFd             mPollFd;           /* the context's socket in mPollSet */
    stlInt64              mTimeout;          /* microseconds a receive waits per datagram */
    stlPollSet            mPollSet;          /* exists only when mUsePollSet is 1 */
    stlInt8               mUsePollSet;       /* 1: created to receive replies */
    stlDynamicAllocator * mAllocator;        /* the caller's; the three buffers come from it */
    stlSockAddr           mPeerAddr;         /* where datagrams go, and the only sender heard */
    stlChar             * mSendBuffer;       /* the datagram being built, header first */
    stlChar             * mWritePos;         /* next payload byte of mSendBuffer */
    stlChar             * mRecvBuffer;       /* the datagram last received */
    stlInt32              mRecvBufferSize;
    stlChar             * mPayloadBuffer;    /* reassembled reply; NULL until the first one */
    stlChar             * mReadPos;          /* next unread payload byte */
    stlChar             * mReadEnd;          /* one past the last payload byte */
    stlInt64              mPayloadCapacity;  /* bytes of mPayloadBuffer */
    stlInt64              mReplySequence;    /* sequence of the message last received */
    stlInt16              mReadCmdType;      /* command type of the message last received */
    stlUInt8              mReadEndian;       /* byte-order mark the readers decode by */
    stlInt64              mCommandSequence;  /* sequence of the message last sent */
    stlUInt16             mFragmentCount;    /* datagrams of the outgoing message sent so far */
    stlInt16              mCommandType;      /* command type of the outgoing message */
    stlInt64              mSessionId;        /* stlNow at creation, on every datagram */
} cmlLpHandle;

/* A received datagram's header, every integer in host order. */
typedef struct cmlLpHeader
{
    stlUInt8  mEndian;
    stlInt16  mMajorVersion;
    stlInt16  mMinorVersion;
    stlInt16  mPatchVersion;
    stlInt16  mCmdType;
    stlInt16  mPayloadLength;
    stlInt64  mSequence;
    stlUInt16 mFragment;
    stlInt8   mLastFlag;
    stlInt64  mSessionId;
} cmlLpHeader;

stlStatus cmlInitializeLpHandle( cmlLpHandle         * aHandle,
                                 stlContext          * aContext,
                                 stlDynamicAllocator * aAllocator,
                                 stlInt8               aUsePollSet,
                                 stlErrorStack       * aErrorStack );
stlStatus cmlFinalizeLpHandle( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );

/*
 * A client's endpoint to one location service: an allocator of its own, a
 * non-blocking datagram socket connected to the service (the kernel drops
 * datagrams from anyone else), and a polling handle addressed to it.
 */
typedef struct cmlLpClient
{
    stlDynamicAllocator mAllocator;
    stlContext          mContext;
    cmlLpHandle         mHandle;
    stlInt32            mState;       /* how much of the above exists, for the closing */
} cmlLpClient;

stlStatus cmlOpenLpClient( cmlLpClient   * aClient,
                           const stlChar * aHost,
                           stlInt32        aPort,
                           stlErrorStack * aErrorStack );
/* Releases whatever the opening made, also after a failed one. */
stlStatus cmlCloseLpClient( cmlLpClient * aClient, stlErrorStack * aErrorStack );

stlInt64        cmlGetLpCommandSequence( cmlLpHandle * aHandle );
void            cmlSetLpCmdSeq( cmlLpHandle * aHandle, stlInt64 aSequence );
void            cmlSetLpReadEndian( cmlLpHandle * aHandle, stlUInt8 aMark );
void            cmlSetLpReadCmdType( cmlLpHandle * aHandle, stlInt16 aCmdType );
void            cmlSetLpPayloadStream( cmlLpHandle * aHandle, stlChar * aStart, stlInt64 aCapacity, stlChar * aEnd );
void            cmlSetLpTimeout( cmlLpHandle * aHandle, stlInt64 aTimeout );
void            cmlSetLpPeerAddr( cmlLpHandle * aHandle, const stlSockAddr * aAddress );
void            cmlGetLpPeerAddr( cmlLpHandle * aHandle, stlSockAddr * aAddress );
const stlChar * cmlGetLpCommandString( stlInt32 aCmdType );

/* Serving side: one datagram, without waiting and without a sender check. */
stlStatus cmlRecvFromLp( cmlLpHandle   * aHandle,
                         stlChar       * aBuffer,
                         stlSockAddr   * aSender,
                         cmlLpHeader   * aHeader,
                         stlErrorStack * aErrorStack );

/* Transport used by the message writers and readers. */
void      cmpBeginWriteLp( cmlLpHandle * aHandle, cmpCursor * aCursor );
void      cmpEndWriteLp( cmlLpHandle * aHandle, cmpCursor * aCursor );
stlStatus cmgFlushToLp( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmgSendToLp( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmgSendToLpInternal( cmlLpHandle * aHandle, stlBool aIsLast, stlErrorStack * aErrorStack );
stlStatus cmgRecvFromLpResult( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlBool   cmpIsValidSequence( cmlLpHandle * aHandle );
void      cmpBeginReadLp( cmlLpHandle * aHandle, cmpCursor * aCursor );
void      cmpEndReadLp( cmlLpHandle * aHandle, cmpCursor * aCursor );
stlBool   cmpIsReadable( cmlLpHandle * aHandle, cmpCursor * aCursor );
stlStatus cmpCheckLpProtocolVersion( const cmlLpHeader * aHeader, stlErrorStack * aErrorStack );
/* Writes the entries of aErrorStack itself, oldest first. */
stlStatus cmpWriteLpErrorResult( cmlLpHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );
stlStatus cmpReadLpErrorResult( cmlLpHandle * aHandle, cmpCursor * aCursor, stlErrorStack * aErrorStack );

/* Fields by the room rules: an item that does not fit its chunk starts the next. */
stlStatus cmpWriteLpInt8( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt8 aValue, stlErrorStack * aErrorStack );
stlStatus cmpWriteLpInt16( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt16 aValue, stlErrorStack * aErrorStack );
stlStatus cmpWriteLpInt32( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt32 aValue, stlErrorStack * aErrorStack );
stlStatus cmpWriteLpInt64( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt64 aValue, stlErrorStack * aErrorStack );
stlStatus cmpWriteLpString( cmlLpHandle   * aHandle,
                            cmpCursor     * aCursor,
                            const stlChar * aText,
                            stlErrorStack * aErrorStack );
stlStatus cmpReadLpInt8( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt8 * aValue, stlErrorStack * aErrorStack );
stlStatus cmpReadLpInt16( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt16 * aValue, stlErrorStack * aErrorStack );
stlStatus cmpReadLpInt32( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt32 * aValue, stlErrorStack * aErrorStack );
stlStatus cmpReadLpInt64( cmlLpHandle * aHandle, cmpCursor * aCursor, stlInt64 * aValue, stlErrorStack * aErrorStack );
/* A string of at most aMaxLength bytes into a buffer of aBufferSize, with its NUL. */
stlStatus cmpReadLpString( cmlLpHandle   * aHandle,
                           cmpCursor     * aCursor,
                           stlChar       * aBuffer,
                           stlInt64        aBufferSize,
                           stlInt64        aMaxLength,
                           stlErrorStack * aErrorStack );

/* Bytes without a length of their own; a writer refuses more than a chunk holds. */
stlStatus cmpWriteLpBytes( cmlLpHandle   * aHandle,
                           cmpCursor     * aCursor,
                           const stlChar * aBytes,
                           stlInt64        aLength,
                           stlErrorStack * aErrorStack );
/* aLength bytes into a block of aLength + 1 from aRegionMem, NUL-terminated. */
stlStatus cmpReadLpBytes( cmlLpHandle   * aHandle,
                          cmpCursor     * aCursor,
                          stlInt64        aLength,
                          stlChar      ** aBytes,
                          stlRegionMem  * aRegionMem,
                          stlErrorStack * aErrorStack );

/* Locator messages the client sends, and their serving side. */
stlStatus cmlWriteMemberLocationRequest( cmlLpHandle * aHandle, const stlChar * aName, stlErrorStack * aErrorStack );
stlStatus cmlReadMemberLocationRequest( cmlLpHandle   * aHandle,
                                        stlChar       * aName,
                                        stlInt16        aNameSize,
                                        stlErrorStack * aErrorStack );
stlStatus cmlWriteMemberLocationResponse( cmlLpHandle   * aHandle,
                                          const stlChar * aName,
                                          const stlChar * aHost,
                                          stlUInt16       aPort,
                                          const stlChar * aHome,
                                          stlErrorStack * aErrorStack );
stlStatus cmlReadMemberLocationResponse( cmlLpHandle   * aHandle,
                                         stlChar       * aName,
                                         stlInt16        aNameSize,
                                         stlChar       * aHost,
                                         stlInt16        aHostSize,
                                         stlInt32      * aPort,
                                         stlChar       * aHome,
                                         stlInt16        aHomeSize,
                                         stlErrorStack * aErrorStack );
stlStatus cmlWriteGetServiceRequest( cmlLpHandle * aHandle, const stlChar * aService, stlErrorStack * aErrorStack );
stlStatus cmlReadGetServiceRequest( cmlLpHandle   * aHandle,
                                    stlChar       * aService,
                                    stlInt16        aServiceSize,
                                    stlErrorStack * aErrorStack );
stlStatus cmlWriteGetServiceResponse( cmlLpHandle     * aHandle,
                                      stlInt64          aCount,
                                      const stlChar   * aNames,
                                      const stlChar   * aHosts,
                                      const stlUInt16 * aPorts,
                                      const stlChar   * aHomes,
                                      stlErrorStack   * aErrorStack );
/* Ports are read as unsigned: a port above 32767 is a port, not a negative number. */
stlStatus cmlReadGetServiceResponse( cmlLpHandle   * aHandle,
                                     stlRegionMem  * aRegionMem,
                                     stlInt64      * aCount,
                                     stlChar      ** aNames,
                                     stlChar      ** aHosts,
                                     stlUInt16    ** aPorts,
                                     stlChar      ** aHomes,
                                     stlErrorStack * aErrorStack );

/* The failover query record; on the wire its fields go in another order. */
typedef struct cmlLpFailoverInfo
{
    stlInt32  mInt32A;
    stlChar   mName[CML_LP_NAME_SLOT_SIZE];   /* at most 127 bytes and a NUL */
    stlInt32  mInt32B;
    stlInt32  mDataLength;
    stlChar * mData;                          /* mDataLength bytes; the reader's from its region */
    stlInt32  mInt32C;
    stlInt32  mInt32D;
    stlInt64  mInt64A;
    stlInt64  mInt64B;
    stlInt64  mInt64C;
    stlInt32  mInt32E;
    stlInt32  mInt32F;
} cmlLpFailoverInfo;

/* Where a reader puts a member location and the int16 value after it. */
typedef struct cmlLpMemberBuffers
{
    stlChar   * mName;
    stlInt16    mNameSize;
    stlChar   * mHost;
    stlInt16    mHostSize;
    stlUInt16 * mPort;
    stlChar   * mHome;
    stlInt16    mHomeSize;
    stlInt16  * mValue;
} cmlLpMemberBuffers;

/*
 * The other locator messages, exchanged by the location service and its
 * own clients.  Record writers append one record with flag 1 and send the
 * message with any other flag; record readers give one record per call and
 * more = 0 at the end (a response reader receives with flag 1).
 */
stlStatus cmlWriteFileImportRequest( cmlLpHandle   * aHandle,
                                     const stlChar * aName,
                                     const stlChar * aHost,
                                     stlUInt16       aPort,
                                     const stlChar * aHome,
                                     stlInt16        aValue,
                                     stlInt8         aFlag,
                                     stlErrorStack * aErrorStack );
stlStatus cmlReadFileImportRequest( cmlLpHandle        * aHandle,
                                    cmlLpMemberBuffers * aOut,
                                    stlInt8            * aMore,
                                    stlErrorStack      * aErrorStack );
stlStatus cmlWriteFileImportResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadFileImportResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteFileExportRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadFileExportRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteFileExportResponse( cmlLpHandle   * aHandle,
                                      const stlChar * aName,
                                      const stlChar * aHost,
                                      stlUInt16       aPort,
                                      const stlChar * aHome,
                                      stlInt16        aValue,
                                      stlInt8         aFlag,
                                      stlErrorStack * aErrorStack );
stlStatus cmlReadFileExportResponse( cmlLpHandle        * aHandle,
                                     stlInt8              aFlag,
                                     cmlLpMemberBuffers * aOut,
                                     stlInt8            * aMore,
                                     stlErrorStack      * aErrorStack );
stlStatus cmlWriteAddMemberRequest( cmlLpHandle   * aHandle,
                                    const stlChar * aName,
                                    const stlChar * aHost,
                                    stlUInt16       aPort,
                                    const stlChar * aHome,
                                    stlInt16        aValue,
                                    stlErrorStack * aErrorStack );
stlStatus cmlReadAddMemberRequest( cmlLpHandle * aHandle, cmlLpMemberBuffers * aOut, stlErrorStack * aErrorStack );
stlStatus cmlWriteAddMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadAddMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteDropMemberRequest( cmlLpHandle * aHandle, const stlChar * aName, stlErrorStack * aErrorStack );
stlStatus cmlReadDropMemberRequest( cmlLpHandle   * aHandle,
                                    stlChar       * aName,
                                    stlInt16        aSize,
                                    stlErrorStack * aErrorStack );
stlStatus cmlWriteDropMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadDropMemberResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteFailoverRequest( cmlLpHandle   * aHandle,
                                   stlInt16        aValue16,
                                   const stlChar * aText1,
                                   const stlChar * aText2,
                                   stlInt64        aValueA,
                                   stlInt64        aValueB,
                                   stlInt64        aValueC,
                                   stlErrorStack * aErrorStack );
stlStatus cmlReadFailoverRequest( cmlLpHandle   * aHandle,
                                  stlInt16      * aValue16,
                                  stlChar       * aText1,
                                  stlInt16        aSize1,
                                  stlChar       * aText2,
                                  stlInt16        aSize2,
                                  stlInt64      * aValueA,
                                  stlInt64      * aValueB,
                                  stlInt64      * aValueC,
                                  stlErrorStack * aErrorStack );
stlStatus cmlWriteFailoverQueryRequest( cmlLpHandle * aHandle, stlInt64 aValue, stlErrorStack * aErrorStack );
stlStatus cmlReadFailoverQueryRequest( cmlLpHandle * aHandle, stlInt64 * aValue, stlErrorStack * aErrorStack );
stlStatus cmlWriteFailoverQueryResponse( cmlLpHandle             * aHandle,
                                         stlInt64                  aValue64,
                                         stlInt16                  aValue16,
                                         const cmlLpFailoverInfo * aInfo,
                                         stlErrorStack           * aErrorStack );
stlStatus cmlReadFailoverQueryResponse( cmlLpHandle       * aHandle,
                                        stlRegionMem      * aRegionMem,
                                        stlInt64          * aValue64,
                                        stlInt16          * aValue16,
                                        cmlLpFailoverInfo * aInfo,
                                        stlErrorStack     * aErrorStack );
stlStatus cmlWriteFailoverResultRequest( cmlLpHandle   * aHandle,
                                         stlInt8         aValue8,
                                         stlInt64        aValueA,
                                         stlInt64        aValueB,
                                         stlInt64        aValueC,
                                         stlErrorStack * aErrorStack );
stlStatus cmlReadFailoverResultRequest( cmlLpHandle   * aHandle,
                                        stlInt8       * aValue8,
                                        stlInt64      * aValueA,
                                        stlInt64      * aValueB,
                                        stlInt64      * aValueC,
                                        stlErrorStack * aErrorStack );
stlStatus cmlWriteFailoverResultResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadFailoverResultResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteFailoverResultBroadcastRequest( cmlLpHandle * aHandle, stlInt8 aValue, stlErrorStack * aErrorStack );
stlStatus cmlReadFailoverResultBroadcastRequest( cmlLpHandle * aHandle, stlInt8 * aValue, stlErrorStack * aErrorStack );
stlStatus cmlWriteFailoverResultBroadcastResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadFailoverResultBroadcastResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteNotifySelfLocation( cmlLpHandle   * aHandle,
                                      const stlChar * aName,
                                      const stlChar * aHost,
                                      stlUInt16       aPort,
                                      const stlChar * aHome,
                                      stlInt16        aValue16,
                                      stlInt8         aValue8,
                                      stlErrorStack * aErrorStack );
stlStatus cmlReadNotifySelfLocation( cmlLpHandle        * aHandle,
                                     cmlLpMemberBuffers * aOut,
                                     stlInt8            * aValue8,
                                     stlErrorStack      * aErrorStack );
stlStatus cmlWriteAddServiceRequest( cmlLpHandle   * aHandle,
                                     const stlChar * aService,
                                     stlInt64        aCount,
                                     const stlChar * aNames,
                                     stlErrorStack * aErrorStack );
stlStatus cmlReadAddServiceRequest( cmlLpHandle   * aHandle,
                                    stlRegionMem  * aRegionMem,
                                    stlChar       * aService,
                                    stlInt16        aServiceSize,
                                    stlInt64      * aCount,
                                    stlChar      ** aNames,
                                    stlErrorStack * aErrorStack );
stlStatus cmlWriteAddServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadAddServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteDropServiceRequest( cmlLpHandle * aHandle, const stlChar * aService, stlErrorStack * aErrorStack );
stlStatus cmlReadDropServiceRequest( cmlLpHandle   * aHandle,
                                     stlChar       * aService,
                                     stlInt16        aSize,
                                     stlErrorStack * aErrorStack );
stlStatus cmlWriteDropServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadDropServiceResponse( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteListServiceRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlReadListServiceRequest( cmlLpHandle * aHandle, stlErrorStack * aErrorStack );
stlStatus cmlWriteListServiceResponse( cmlLpHandle   * aHandle,
                                       const stlChar * aService,
                                       stlInt64        aCount,
                                       const stlChar * aNames,
                                       stlInt8         aFlag,
                                       stlErrorStack * aErrorStack );
stlStatus cmlReadListServiceResponse( cmlLpHandle   * aHandle,
                                      stlRegionMem  * aRegionMem,
                                      stlInt8         aFlag,
                                      stlChar       * aService,
                                      stlInt16        aServiceSize,
                                      stlInt64      * aCount,
                                      stlChar      ** aNames,
                                      stlInt8       * aMore,
                                      stlErrorStack * aErrorStack );

#endif /* _CML_H_ */
