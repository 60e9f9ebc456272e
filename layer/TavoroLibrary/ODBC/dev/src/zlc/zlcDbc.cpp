/*
 * zlcDbc.cpp: connection handles and the session callback vectors
 * through which the data-type layer reads a connection's character sets,
 * time zone and datetime formats and grows long values.
 */
#include <zlDef.h>
#include <zlc.h>
#include <zld.h>
#include <zln.h>
#include <zlv.h>
#include <zlcc.h>
#include <zllDbcHash.h>

/*
 * The vectors are called with a statement (the conversions pass theirs);
 * the connection's own settings code passes the connection itself.
 */
zlcDbc * zlcGetDbcOfArgs( void * aArgs )
{
    // The handle's type decides. Anything that is not a connection is taken for a statement
    // without a further check, so no other kind of pointer may be passed.
    if( zllIsHandle( aArgs, ZLL_HANDLE_TYPE_DBC ) == STL_TRUE )
    {
        return (zlcDbc *)aArgs;
    }

    return ( (zlsStmt *)aArgs )->mDbc;
}

// Goes into the client vector, while zlcGetNlsCharSetIDFunc goes into the database vector; this is
// the only slot in which the two vectors differ.
dtlCharacterSetID zlcGetCharSetIDFunc( void * aArgs )
{
    return zlcGetDbcOfArgs( aArgs )->mClientCharset;
}

// Yields DTL_CHARACTERSET_MAX for as long as mDbCharset has the value zlcAlloc gave it.
dtlCharacterSetID zlcGetNlsCharSetIDFunc( void * aArgs )
{
    return zlcGetDbcOfArgs( aArgs )->mDbCharset;
}

// Starts out as the client's own time zone, set in zlcAlloc.
stlInt32 zlcGetGMTOffsetFunc( void * aArgs )
{
    return zlcGetDbcOfArgs( aArgs )->mGmtOffset;
}

/*
 * A long value's buffer of at least aAllocSize bytes.  The caller asks
 * only when its buffer is smaller, whatever the size, so a new one is
 * always taken; the old one is given back only once the new one is in
 * hand, so a failure leaves the value as it was.
 */
stlStatus zlcReallocLongVaryingMemFunc( void          * aArgs,
                                        stlInt32        aAllocSize,
                                        void         ** aAddr,
                                        stlErrorStack * aErrorStack )
{
    // Unlike the getters above, this needs a real statement: the memory comes from the statement's
    // own allocator, so a connection must not be passed.
    zlsStmt * sStmt = (zlsStmt *)aArgs;
    void    * sBuffer = NULL;

    STL_TRY( stlAllocDynamicMem( &sStmt->mDynamicMem, aAllocSize, &sBuffer, aErrorStack ) == STL_SUCCESS );

    if( *aAddr != NULL )
    {
        // The old buffer must come from this same statement's dynamic memory. Its bytes are not
        // carried over; a caller that needs them uses zlcReallocAndMoveLongVaryingMemFunc.
        STL_IGNORE( stlFreeDynamicMem( &sStmt->mDynamicMem, *aAddr ) );
    }
    *aAddr = sBuffer;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/* As above, keeping the value's bytes; a buffer that already holds aAllocSize bytes is kept. */
stlStatus zlcReallocAndMoveLongVaryingMemFunc( void          * aArgs,
                                               dtlDataValue  * aDataValue,
                                               stlInt32        aAllocSize,
                                               stlErrorStack * aErrorStack )
{
    zlsStmt * sStmt = (zlsStmt *)aArgs;
    void    * sBuffer = NULL;
    stlInt64  sLength;

    // A value without a buffer goes on to the allocation even if its recorded size looks large
    // enough.
    if( ( aDataValue->mValue != NULL ) && ( aAllocSize <= aDataValue->mBufferSize ) )
    {
        return STL_SUCCESS;
    }

    STL_TRY( stlAllocDynamicMem( &sStmt->mDynamicMem, aAllocSize, &sBuffer, aErrorStack ) == STL_SUCCESS );

    /* never copy more than either buffer holds */
    sLength = STL_MIN( STL_MAX( aDataValue->mLength, 0 ), (stlInt64)aAllocSize );
    if( aDataValue->mValue != NULL )
    {
        // A negative length has already become 0, and the new size already limits it. With mLength
        // 100, an old buffer of 40 and aAllocSize 64, the length goes from 100 to 64 and then to
        // 40, so 40 bytes are moved.
        sLength = STL_MIN( sLength, (stlInt64)aDataValue->mBufferSize );
        stlMemmove( sBuffer, aDataValue->mValue, sLength );
        STL_IGNORE( stlFreeDynamicMem( &sStmt->mDynamicMem, aDataValue->mValue ) );
    }

    // Size and pointer change together and only after the allocation succeeded, so a failure
    // leaves the value usable as it was. mLength is not changed.
    aDataValue->mBufferSize = aAllocSize;
    aDataValue->mValue = sBuffer;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Makes a pair of getters by pasting aName into their names: Date gives zlcGetDateFormatStringFunc
// and zlcGetDateFormatInfoFunc. The results belong to the connection or are shared defaults, so
// callers must not free them. The default text is a static array because its address has to
// outlive the call.
#define ZLC_FORMAT_FUNCS( aName, aText, aInfo, aDefaultText, aDefaultInfo )  \
    stlChar * zlcGet##aName##FormatStringFunc( void * aArgs )                \
    {                                                                        \
        zlcDbc * sDbc = zlcGetDbcOfArgs( aArgs );                            \
        static stlChar sDefault[] = aDefaultText;                            \
        return ( sDbc->aText != NULL ) ? sDbc->aText : sDefault;             \
    }                                                                        \
    dtlDateTimeFormatInfo * zlcGet##aName##FormatInfoFunc( void * aArgs )    \
    {                                                                        \
        zlcDbc * sDbc = zlcGetDbcOfArgs( aArgs );                            \
        return ( sDbc->aInfo != NULL ) ? sDbc->aInfo : aDefaultInfo;         \
    }

// Text and info fall back to their defaults independently of each other, so code that sets one
// member of a pair must set the other too; otherwise a connection's own text would be used with
// the default's parsed form.
ZLC_FORMAT_FUNCS( Date, mDateFormat, mDateFormatInfo,
                  DTL_DATE_FORMAT, gDtlNLSDateFormatInfoForODBC )
ZLC_FORMAT_FUNCS( Time, mTimeFormat, mTimeFormatInfo,
                  DTL_TIME_FORMAT, gDtlNLSTimeFormatInfoForODBC )
ZLC_FORMAT_FUNCS( TimeWithTimeZone, mTimeTzFormat, mTimeTzFormatInfo,
                  DTL_TIME_WITH_TIME_ZONE_FORMAT, gDtlNLSTimeWithTimeZoneFormatInfoForODBC )
ZLC_FORMAT_FUNCS( Timestamp, mTimestampFormat, mTimestampFormatInfo,
                  DTL_TIMESTAMP_FORMAT, gDtlNLSTimestampFormatInfoForODBC )
ZLC_FORMAT_FUNCS( TimestampWithTimeZone, mTimestampTzFormat, mTimestampTzFormatInfo,
                  DTL_TIMESTAMP_WITH_TIME_ZONE_FORMAT, gDtlNLSTimestampWithTimeZoneFormatInfoForODBC )

static void zlcFillFuncVector( dtlFuncVector * aVector, dtlGetCharSetIDFunc aGetCharSet )
{
    // The character set getter is the caller's choice; all the slots below are the same for both
    // vectors.
    aVector->mGetCharSetIDFunc = aGetCharSet;
    aVector->mGetGMTOffsetFunc = zlcGetGMTOffsetFunc;
    aVector->mReallocLongVaryingMemFunc = zlcReallocLongVaryingMemFunc;
    aVector->mReallocAndMoveLongVaryingMemFunc = zlcReallocAndMoveLongVaryingMemFunc;
    aVector->mGetDateFormatStringFunc = zlcGetDateFormatStringFunc;
    aVector->mGetDateFormatInfoFunc = zlcGetDateFormatInfoFunc;
    aVector->mGetTimeFormatStringFunc = zlcGetTimeFormatStringFunc;
    aVector->mGetTimeFormatInfoFunc = zlcGetTimeFormatInfoFunc;
    aVector->mGetTimeWithTimeZoneFormatStringFunc = zlcGetTimeWithTimeZoneFormatStringFunc;
    aVector->mGetTimeWithTimeZoneFormatInfoFunc = zlcGetTimeWithTimeZoneFormatInfoFunc;
    aVector->mGetTimestampFormatStringFunc = zlcGetTimestampFormatStringFunc;
    aVector->mGetTimestampFormatInfoFunc = zlcGetTimestampFormatInfoFunc;
    aVector->mGetTimestampWithTimeZoneFormatStringFunc = zlcGetTimestampWithTimeZoneFormatStringFunc;
    aVector->mGetTimestampWithTimeZoneFormatInfoFunc = zlcGetTimestampWithTimeZoneFormatInfoFunc;
}

/* The three text slots change together: pass-through when both sides share a set. */
void zlcChooseConvertFuncVector( zlcDbc * aDbc )
{
    // The choice is stored, not made again at each conversion, so this has to be called again
    // whenever either character set changes.
    if( aDbc->mClientCharset == aDbc->mDbCharset )
    {
        aDbc->mConvertFuncVector.mConvertSQLFunc = zlvNonConvertSQL;
        aDbc->mConvertFuncVector.mConvertResultSetFunc = zlvNonConvertResultSet;
        aDbc->mConvertFuncVector.mConvertErrorFunc = zlvNonConvertError;
    }
    else
    {
        aDbc->mConvertFuncVector.mConvertSQLFunc = zlvConvertSQL;
        aDbc->mConvertFuncVector.mConvertResultSetFunc = zlvConvertResultSet;
        aDbc->mConvertFuncVector.mConvertErrorFunc = zlvConvertError;
    }
}

// Needs mClientCharset to be set already, because the conversion choice reads it.
void zlcSetClientFuncVector( zlcDbc * aDbc )
{
    zlcFillFuncVector( &aDbc->mClientFuncVector, zlcGetCharSetIDFunc );
    zlcChooseConvertFuncVector( aDbc );
}

// Called by zlcConnect once the session is open. It has no step that can fail, which is why its
// result can be ignored there.
stlStatus zlcSetNlsDTFuncVector( zlcDbc * aDbc )
{
    zlcFillFuncVector( &aDbc->mDbFuncVector, zlcGetNlsCharSetIDFunc );
    zlcChooseConvertFuncVector( aDbc );

    return STL_SUCCESS;
}

static void zlcLinkToEnv( zlnEnv * aEnv, zlcDbc * aDbc )
{
    // The ring belongs to the environment and is shared by its connections, so linking and
    // unlinking take the same lock; the guard holds it until the function returns.
    zllLockGuard sGuard( &aEnv->mDbcRingLock );

    zllRingAddLast( &aEnv->mDbcRing, aDbc );
}

static void zlcUnlinkFromEnv( zlnEnv * aEnv, zlcDbc * aDbc )
{
    zllLockGuard sGuard( &aEnv->mDbcRingLock );

    zllRingUnlink( &aEnv->mDbcRing, aDbc );
}

// Builds a handle in steps that sState counts, so that a failure undoes exactly what was done.
// *aDbc is written only on success and keeps its old value otherwise.
stlStatus zlcAlloc( zlnEnv * aEnv, zlcDbc ** aDbc, stlErrorStack * aErrorStack )
{
    zlcDbc   * sDbc = NULL;
    stlInt32   sState = 0;

    STL_TRY( stlAllocHeap( (void **)&sDbc, STL_SIZEOF( zlcDbc ), aErrorStack ) == STL_SUCCESS );
    // Later code relies on the zeroes: zlcFree tests the text and format pointers for NULL, and
    // the format getters take NULL to mean the default.
    stlMemset( sDbc, 0, STL_SIZEOF( zlcDbc ) );
    sState = 1;

    STL_TRY( zldDiagInit( SQL_HANDLE_DBC, sDbc, aErrorStack ) == STL_SUCCESS );
    sState = 2;

    // The offset tells a ring where its link lies within an element, so statements and alternate
    // servers can be handed to the ring functions by their own address.
    zllRingInit( &sDbc->mStmtRing, STL_OFFSETOF( zlsStmt, mStmtLink ) );
    zllRingInit( &sDbc->mAltServerRing, STL_OFFSETOF( zlcAlternateServer, mLink ) );
    // A link that points to its own element stands for an element that is in no ring yet.
    sDbc->mDbcLink.mNext = sDbc;
    sDbc->mDbcLink.mPrev = sDbc;
    sDbc->mPrimaryServer.mLink.mNext = &sDbc->mPrimaryServer;
    sDbc->mPrimaryServer.mLink.mPrev = &sDbc->mPrimaryServer;
    sDbc->mNameHashLink.mNext = NULL;
    sDbc->mNameHashLink.mPrev = NULL;
    sDbc->mRmId = 0;

    zlcLinkToEnv( aEnv, sDbc );
    sState = 3;

    sDbc->mCurAltServer = NULL;
    // -1 means that there is no session; zlcFree checks mSessionId against it to decide whether to
    // disconnect.
    sDbc->mServerSessionValue = -1;
    sDbc->mSessionId = -1;
    sDbc->mLinkKind = 0;
    sDbc->mAccessMode = ZLC_ACCESS_MODE_READ_WRITE;
    sDbc->mLoginTimeout = 0;
    sDbc->mTxnIsolation = ZLC_TXN_ISOLATION_READ_COMMITTED;
    sDbc->mPrefetchRows = ZLC_DEFAULT_PREFETCH_ROWS;
    sDbc->mLengthUnit = DTL_STRING_LENGTH_UNIT_CHARACTERS;
    sDbc->mEnv = aEnv;
    sDbc->mState = ZLC_STATE_ALLOCATED;
    sDbc->mGmtOffset = gZlcClientTimezone;
    sDbc->mAutocommit = STL_TRUE;
    sDbc->mCsMode = 0;
    sDbc->mDbCharset = DTL_CHARACTERSET_MAX;
    sDbc->mServerCharset2 = DTL_CHARACTERSET_MAX;
    sDbc->mKeepAliveIdle = 0;
    sDbc->mKeepAliveCount = ZLC_DEFAULT_KEEPALIVE_COUNT;
    sDbc->mKeepAliveInterval = ZLC_DEFAULT_KEEPALIVE_INTERVAL;
    sDbc->mTcpNoDelay = STL_TRUE;
    sDbc->mEnableDescribeParam = STL_TRUE;
    sDbc->mEnableBindParamCheck = STL_TRUE;
    sDbc->mUseTargetTypeWithName = STL_TRUE;
    sDbc->mApiLock = ZLL_LOCK_FREE;

    // Must come before the client vector is set up, which compares this character set with
    // mDbCharset.
    STL_TRY( dtlGetSystemCharacterset( &sDbc->mClientCharset, aErrorStack ) == STL_SUCCESS );

    zlcSetClientFuncVector( sDbc );

    STL_TRY( zlccInitialize( sDbc, aErrorStack ) == STL_SUCCESS );
    sState = 4;

    // This is the last step that can fail, so the region allocator needs no state of its own in
    // the cleanup below.
    STL_TRY( stlCreateRegionAllocator( &sDbc->mRegionMem,
                                       ZLC_REGION_CHUNK_SIZE,
                                       ZLC_REGION_CHUNK_SIZE,
                                       aErrorStack ) == STL_SUCCESS );

    // The type is set last: the field stays zero through all the steps that can fail, so an
    // unfinished handle does not carry the connection's type.
    sDbc->mHandleType = ZLL_HANDLE_TYPE_DBC;

    *aDbc = sDbc;

    return STL_SUCCESS;

    STL_FINISH;

    // Undoes the steps in reverse by falling through. If zlccInitialize fails, sState is 3: the
    // handle is unlinked, its diagnostics are closed and its memory is freed, but zlccFinalize is
    // not called.
    switch( sState )
    {
        case 4:
            zlccFinalize( sDbc );
            /* fall through */
        case 3:
            zlcUnlinkFromEnv( aEnv, sDbc );
            /* fall through */
        case 2:
            STL_IGNORE( zldDiagFini( SQL_HANDLE_DBC, sDbc, aErrorStack ) );
            /* fall through */
        case 1:
            stlFreeHeap( sDbc );
            break;
        default:
            break;
    }

    return STL_FAILURE;
}

// Accepts a NULL text and leaves NULL behind, so calling it twice on the same field does no harm.
static void zlcFreeText( stlChar ** aText )
{
    if( *aText != NULL )
    {
        stlFreeHeap( *aText );
        *aText = NULL;
    }
}

static void zlcFreeFormatInfo( dtlDateTimeFormatInfo ** aInfo )
{
    if( *aInfo != NULL )
    {
        stlFreeHeap( *aInfo );
        *aInfo = NULL;
    }
}

// Tears the handle down completely and reports success whatever the single steps return. The
// caller must not use aDbc afterwards.
stlStatus zlcFree( zlcDbc * aDbc, stlErrorStack * aErrorStack )
{
    // Only a live session is closed; a broken one has no usable link left to say goodbye on. A
    // failed disconnect does not stop the release.
    if( ( aDbc->mSessionId != -1 ) && ( aDbc->mBroken == STL_FALSE ) )
    {
        STL_IGNORE( zlcDisconnect( aDbc, aErrorStack ) );
    }

    // Unlinking comes before the teardown, so whoever walks the environment's ring under its lock
    // does not meet a connection with freed members.
    zlcUnlinkFromEnv( aDbc->mEnv, aDbc );

    STL_IGNORE( stlDestroyRegionAllocator( &aDbc->mRegionMem ) );
    STL_IGNORE( zldDiagFini( SQL_HANDLE_DBC, aDbc, aErrorStack ) );
    zlccFinalize( aDbc );

    zlcFreeText( &aDbc->mLocationString );
    // The name is released while mDsnName still exists, and the text itself is freed only
    // afterwards.
    zllReleaseDbcName( aDbc );
    zlcFreeText( &aDbc->mDsnName );
    zlcFreeText( &aDbc->mDateFormat );
    zlcFreeFormatInfo( &aDbc->mDateFormatInfo );
    zlcFreeText( &aDbc->mTimeFormat );
    zlcFreeFormatInfo( &aDbc->mTimeFormatInfo );
    zlcFreeText( &aDbc->mTimeTzFormat );
    zlcFreeFormatInfo( &aDbc->mTimeTzFormatInfo );
    zlcFreeText( &aDbc->mTimestampFormat );
    zlcFreeFormatInfo( &aDbc->mTimestampFormatInfo );
    zlcFreeText( &aDbc->mTimestampTzFormat );
    zlcFreeFormatInfo( &aDbc->mTimestampTzFormatInfo );
    zlcFreeText( &aDbc->mNewPassword );
    zlcFreeAlternateServers( aDbc );
    // The primary server is part of the handle itself, so just its texts are freed, not the
    // structure.
    zlcFreeText( &aDbc->mPrimaryServer.mHost );
    zlcFreeText( &aDbc->mPrimaryServer.mHome );
    zlcFreeText( &aDbc->mUserName );
    zlcFreeText( &aDbc->mPassword );

    // Zeroing also wipes the type field, so the block no longer carries a connection's type when
    // it goes back to the heap.
    stlMemset( aDbc, 0, STL_SIZEOF( zlcDbc ) );
    stlFreeHeap( aDbc );

    // Errors left by the ignored steps above are dropped, so the stack agrees with the success
    // returned.
    STL_INIT_ERROR_STACK( aErrorStack );

    return STL_SUCCESS;
}

// Puts a terminated heap copy of aText in place of *aTarget, which must be NULL or a heap text.
// The length may be SQL_NTS for a terminated text: "abc" then counts as 3 and takes 4 bytes.
stlStatus zlcReplaceText( stlChar       ** aTarget,
                          const stlChar  * aText,
                          stlInt64         aLength,
                          stlErrorStack  * aErrorStack )
{
    stlChar * sCopy = NULL;
    stlInt64  sLength = ( aLength == SQL_NTS ) ? (stlInt64)stlStrlen( aText ) : aLength;

    STL_TRY( stlAllocHeap( (void **)&sCopy, sLength + 1, aErrorStack ) == STL_SUCCESS );
    stlMemmove( sCopy, aText, sLength );
    sCopy[sLength] = '\0';

    // The old text goes only after the copy is complete, so aText may point into it, and a failed
    // allocation leaves *aTarget unchanged.
    zlcFreeText( aTarget );
    *aTarget = sCopy;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}
