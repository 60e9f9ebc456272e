/*
 * zlciTargetType.cpp: the result columns a TargetType result announces,
 * turned into the statement's value blocks: one block per column, one
 * value per prefetched row.
 */
#include <zlDef.h>
#include <zlci.h>
#include <zld.h>

// The three tables run in parallel: entry 0 is the plain form and entry 1 the form that also
// carries column names. Writer, reader and builder must be picked with the same index, which
// zlciTargetTypeIndex supplies, or a result would be read in a layout other than the one asked
// for. A new form needs an entry at the same position in each table.
const zlciWriteTargetTypeFunc gZlciWriteTargetTypeCommand[2] =
{
    cmlWriteTargetTypeCommand,
    cmlWriteTargetTypeWithNameCommand
};

const zlciReadTargetTypeFunc gZlciReadTargetTypeCommand[2] =
{
    cmlReadTargetTypeResult,
    cmlReadTargetTypeWithNameResult
};

const zlciBuildTargetTypeFunc gZlciBuildTargetType[2] =
{
    zlciBuildTargetType,
    zlciBuildTargetTypeWithName
};

// Maps any nonzero setting to 1, so the index stays within the two-entry tables whatever value the
// connection field holds.
stlInt32 zlciTargetTypeIndex( zlcDbc * aDbc )
{
    return ( aDbc->mUseTargetTypeWithName == 0 ) ? 0 : 1;
}

// Decides where a value's buffer lives. zlciInitValueRecords takes long buffers from the
// statement's dynamic memory and the others from a region, and zlciFreeColumnBlocks gives back
// only those for which this answers true. Both must go by the same test, or region memory would be
// handed to the dynamic allocator or long buffers would leak.
static stlBool zlciIsLongType( dtlDataType aType )
{
    return ( ( aType == DTL_TYPE_LONGVARCHAR ) || ( aType == DTL_TYPE_LONGVARBINARY ) ) ? STL_TRUE : STL_FALSE;
}

// Gives back the long buffers one by one and then forgets the list. Nodes, blocks, record arrays
// and short buffers lie in mCsRegionMem and go when that region is cleared, so this has to run
// before the clear, while the records can still be walked.
void zlciFreeColumnBlocks( zlsStmt * aStmt )
{
    zlcValueBlockNode * sNode;
    zlcValueBlock     * sBlock;
    stlInt32            i;

    for( sNode = aStmt->mColumnBlocks; sNode != NULL; sNode = sNode->mNext )
    {
        sBlock = sNode->mBlock;
        if( ( sBlock == NULL ) || ( sBlock->mValues == NULL ) )
        {
            continue;
        }
        for( i = 0; i < sBlock->mValueCount; i++ )
        {
            if( ( zlciIsLongType( sBlock->mValues[i].mType ) == STL_TRUE ) &&
                ( sBlock->mValues[i].mValue != NULL ) )
            {
                STL_IGNORE( stlFreeDynamicMem( &aStmt->mDynamicMem, sBlock->mValues[i].mValue ) );
                // The cleared pointer keeps a later walk over the same record from freeing the
                // buffer twice.
                sBlock->mValues[i].mValue = NULL;
            }
        }
    }

    aStmt->mColumnBlocks = NULL;
    // Zero rows also marks the statement as holding nothing: zlciHoldsColumns compares this field
    // with a prefetch count of at least 1, so it cannot match until the blocks are built again.
    aStmt->mColumnBlockRows = 0;
    aStmt->mCacheRowStatus = NULL;
}

/* aSize bytes from aRegion, zeroed when aZeroed: a size the region cannot serve is an error. */
static stlStatus zlciAlloc( stlRegionMem  * aRegion,
                            stlInt64        aSize,
                            stlBool         aZeroed,
                            void         ** aAddr,
                            stlErrorStack * aErrorStack )
{
    // The size is checked while still 64 bits wide, because the region call takes a 32-bit size
    // and the cast could otherwise cut a large request down to a small one.
    STL_TRY_THROW( aSize <= STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_SIZE );
    // At least 8 bytes are requested, so a size of 0, such as an array for no columns, still goes
    // to the region as a real allocation. The zeroing below covers the same rounded-up size.
    STL_TRY( stlAllocRegionMem( aRegion, (stlInt32)STL_MAX( aSize, 8 ), aAddr, aErrorStack ) == STL_SUCCESS );
    if( aZeroed == STL_TRUE )
    {
        stlMemset( *aAddr, 0, STL_MAX( aSize, 8 ) );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Records aFrom to aTo - 1 of aBlock: typed, empty and with a buffer each.
 * Every record is typed and empty before any buffer is taken, so a failure
 * leaves long buffers that the block's owner can give back.  A value's
 * bytes are read only up to the length that stored them, so the buffers
 * of result columns are left as they come (aZeroBuffers false).
 */
static stlStatus zlciInitValueRecords( zlsStmt       * aStmt,
                                       stlRegionMem  * aRegion,
                                       zlcValueBlock * aBlock,
                                       dtlDataType     aType,
                                       stlInt32        aFrom,
                                       stlInt32        aTo,
                                       stlBool         aZeroBuffers,
                                       stlErrorStack * aErrorStack )
{
    dtlDataValue * sValues = aBlock->mValues;
    stlChar      * sBuffers = NULL;
    // Each buffer is rounded up to the default alignment so that the next one in the shared
    // allocation starts aligned; a value size of 0 counts as 1. With an alignment of 8, a value
    // size of 10 gives 16 bytes per record, and with aFrom 1 the buffer of record 3 starts at
    // offset 32.
    stlInt64       sRounded = STL_ALIGN_DEFAULT( STL_MAX( aBlock->mValueSize, 1 ) );
    // Kept in 64 bits so that the size check sees the true product: 100000 records of 65536 bytes
    // are 6553600000 bytes, more than 32 bits can hold.
    stlInt64       sSize = sRounded * ( aTo - aFrom );
    stlInt32       i;

    for( i = aFrom; i < aTo; i++ )
    {
        sValues[i].mType = aType;
        sValues[i].mLength = 0;
        sValues[i].mValue = NULL;
        sValues[i].mBufferSize = 0;
    }

    // mBufferSize and the dynamic allocator's size argument are 32 bits wide, so a larger rounded
    // size is refused before either cast.
    STL_TRY_THROW( sRounded <= STL_INT32_MAX, RAMP_ERR_SIZE );

    if( zlciIsLongType( aType ) == STL_TRUE )
    {
        for( i = aFrom; i < aTo; i++ )
        {
            // Long values get a separate buffer each, owned by the record. If one allocation
            // fails, the records before it keep their buffers and those after it stay NULL, which
            // zlciFreeColumnBlocks skips.
            STL_TRY( stlAllocDynamicMem( &aStmt->mDynamicMem, (stlInt32)sRounded,
                                         &sValues[i].mValue, aErrorStack ) == STL_SUCCESS );
            sValues[i].mBufferSize = (stlInt32)sRounded;
        }
    }
    else
    {
        // The other types share one region allocation that is sliced among the new records. No
        // record owns its slice, so these buffers are never freed singly and last as long as the
        // region.
        STL_TRY( zlciAlloc( aRegion, sSize, aZeroBuffers, (void **)&sBuffers, aErrorStack ) == STL_SUCCESS );
        for( i = aFrom; i < aTo; i++ )
        {
            sValues[i].mValue = sBuffers + sRounded * ( i - aFrom );
            sValues[i].mBufferSize = (stlInt32)sRounded;
        }
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* A block of aRows records; aZeroBuffers as for zlciInitValueRecords. */
static stlStatus zlciMakeValueBlock( zlsStmt            * aStmt,
                                     stlRegionMem       * aRegion,
                                     cmlTargetTypeInfo  * aInfo,
                                     stlInt32             aRows,
                                     stlBool              aZeroBuffers,
                                     zlcValueBlockNode ** aNode,
                                     stlErrorStack      * aErrorStack )
{
    zlcDbc            * sDbc = aStmt->mDbc;
    zlcValueBlockNode * sNode = NULL;
    zlcValueBlock     * sBlock = NULL;
    dtlDataValue      * sValues = NULL;
    stlInt64            sValueSize = 0;

    // The column's type, precision and length unit give the byte size of one value. It is kept in
    // mValueSize so that zlciGrowColumnBlocks can later add records of the same size without the
    // column description.
    STL_TRY( dtlGetDataValueBufferSize( (dtlDataType)aInfo->mDataType,
                                        aInfo->mPrecision,
                                        (dtlStringLengthUnit)aInfo->mLengthUnit,
                                        &sValueSize,
                                        &sDbc->mDbFuncVector,
                                        aStmt,
                                        aErrorStack ) == STL_SUCCESS );

    STL_TRY( zlciAlloc( aRegion, STL_SIZEOF( zlcValueBlockNode ), STL_TRUE, (void **)&sNode,
                        aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlciAlloc( aRegion, STL_SIZEOF( zlcValueBlock ), STL_TRUE, (void **)&sBlock,
                        aErrorStack ) == STL_SUCCESS );
    /* every record is set before it is read: zlciInitValueRecords below */
    STL_TRY( zlciAlloc( aRegion, (stlInt64)aRows * STL_SIZEOF( dtlDataValue ), STL_FALSE, (void **)&sValues,
                        aErrorStack ) == STL_SUCCESS );

    sBlock->mIsArray = 1;
    sBlock->mValueCount = aRows;
    sBlock->mRowCount = 0;
    sBlock->mStartIndex = 0;
    sBlock->mPrecision = aInfo->mPrecision;
    sBlock->mScale = aInfo->mScale;
    sBlock->mLengthUnit = aInfo->mLengthUnit;
    sBlock->mIntervalIndicator = aInfo->mIntervalIndicator;
    sBlock->mValueSize = sValueSize;
    sBlock->mValues = sValues;
    sNode->mBlock = sBlock;
    // The node is handed out before the buffers are taken. If zlciInitValueRecords then fails, the
    // caller gets both the failure and a node through which the long buffers already taken can be
    // reached; a failure before this point leaves the caller's pointer as it was.
    sNode->mNext = NULL;
    *aNode = sNode;

    STL_TRY( zlciInitValueRecords( aStmt, aRegion, sBlock, (dtlDataType)aInfo->mDataType, 0, aRows, aZeroBuffers,
                                   aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Builds a single block in the caller's region with zeroed buffers. The node is not linked into
// mColumnBlocks, so zlciFreeColumnBlocks does not reach it, and its long buffers, taken from the
// statement's dynamic memory, are the caller's to give back.
stlStatus zlciBuildValueBlock( zlsStmt            * aStmt,
                               stlRegionMem       * aRegion,
                               cmlTargetTypeInfo  * aInfo,
                               stlInt32             aRows,
                               zlcValueBlockNode ** aNode,
                               stlErrorStack      * aErrorStack )
{
    return zlciMakeValueBlock( aStmt, aRegion, aInfo, aRows, STL_TRUE, aNode, aErrorStack );
}

// Enlarges each block of the list to aRows records while keeping the values already there; blocks
// that are large enough are left alone. The callback context must be the statement that owns the
// blocks, since its region and dynamic memory supply the new records. Growing from 4 to 20 rows
// moves records 0 to 3 and sets up records 4 to 19.
stlStatus zlciGrowColumnBlocks( zlcValueBlockNode * aColumnNode,
                                stlInt32            aRows,
                                void              * aCallbackContext,
                                stlErrorStack     * aErrorStack )
{
    zlsStmt           * sStmt = (zlsStmt *)aCallbackContext;
    zlcValueBlockNode * sNode;
    zlcValueBlock     * sBlock;
    dtlDataValue      * sValues = NULL;
    stlInt32            sOld;

    /* the row status array and every Fetch are sized for the rows the blocks were built for */
    STL_TRY_THROW( ( aRows > 0 ) && ( aRows <= sStmt->mColumnBlockRows ), RAMP_ERR_ROWS );

    for( sNode = aColumnNode; sNode != NULL; sNode = sNode->mNext )
    {
        sBlock = sNode->mBlock;
        sOld = sBlock->mValueCount;
        if( sOld >= aRows )
        {
            continue;
        }

        /* the held records move over with their buffers; the old array stays in the region */
        STL_TRY( zlciAlloc( &sStmt->mCsRegionMem, (stlInt64)aRows * STL_SIZEOF( dtlDataValue ), STL_FALSE,
                            (void **)&sValues, aErrorStack ) == STL_SUCCESS );
        // The copy takes the buffer pointers along, so ownership of long buffers passes to the new
        // array. Only that array stays reachable from the block, so each buffer is still freed
        // once.
        stlMemmove( sValues, sBlock->mValues, (stlInt64)sOld * STL_SIZEOF( dtlDataValue ) );
        sBlock->mValues = sValues;
        sBlock->mValueCount = aRows;

        // The type of the new records comes from record 0, so a block must hold at least one
        // record before it can grow.
        STL_TRY( zlciInitValueRecords( sStmt, &sStmt->mCsRegionMem, sBlock, sValues[0].mType, sOld, aRows,
                                       STL_FALSE, aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_ROWS )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

// Replaces the statement's result columns: resizes the IRD, drops the old blocks, then builds a
// row status array and a list of blocks in column order. With 3 columns and 100 prefetch rows, the
// status array has 100 bytes, mColumnBlockRows is 100, and each of the 3 blocks starts with
// ZLCI_FIRST_BLOCK_ROWS records. aTargetTypes must not lie in mCsRegionMem, which is cleared
// before the entries are read.
stlStatus zlciBuildTargetType( zlsStmt           * aStmt,
                               stlInt32            aColumnCount,
                               cmlTargetTypeInfo * aTargetTypes,
                               stlErrorStack     * aErrorStack )
{
    zlcValueBlockNode * sNode = NULL;
    zlcValueBlockNode * sLast = NULL;
    stlInt32            sRows = STL_MAX( aStmt->mPrefetchRows, 1 );
    stlInt32            i;

    STL_TRY_THROW( ( aColumnCount >= 0 ) && ( aColumnCount <= STL_INT16_MAX ), RAMP_ERR_COUNT );

    // Resized before anything is released, so a failure here leaves the old blocks in place.
    STL_TRY( zldDescReallocRec( &aStmt->mIrd, aColumnCount, aErrorStack ) == STL_SUCCESS );

    // The long buffers are reachable only through records in the region, so they are freed before
    // it is cleared.
    zlciFreeColumnBlocks( aStmt );
    STL_TRY( stlClearRegionMem( &aStmt->mCsRegionMem ) == STL_SUCCESS );

    // No columns is a valid answer: the old blocks are gone, none are made, and the jump leads to
    // the success return.
    STL_TRY_THROW( aColumnCount > 0, RAMP_SUCCESS );

    STL_TRY( zlciAlloc( &aStmt->mCsRegionMem, sRows, STL_TRUE, (void **)&aStmt->mCacheRowStatus,
                        aErrorStack ) == STL_SUCCESS );
    // This is the ceiling the blocks may grow to, not their present size, which is each block's
    // mValueCount.
    aStmt->mColumnBlockRows = sRows;

    for( i = 0; i < aColumnCount; i++ )
    {
        sNode = NULL;
        /* one record to start with: the Fetch reader grows the blocks to the rows that come */
        if( zlciMakeValueBlock( aStmt, &aStmt->mCsRegionMem, &aTargetTypes[i], ZLCI_FIRST_BLOCK_ROWS, STL_FALSE,
                                &sNode, aErrorStack ) != STL_SUCCESS )
        {
            /* the blocks made so far go with the statement's list, so their long buffers are freed */
            if( sNode != NULL )
            {
                if( sLast == NULL )
                {
                    aStmt->mColumnBlocks = sNode;
                }
                else
                {
                    sLast->mNext = sNode;
                }
            }
            // Frees the partial list and resets the row count, so a later call does not take
            // half-built columns for held ones.
            zlciFreeColumnBlocks( aStmt );
            // Forces the failure exit; the failed call was given the same error stack.
            STL_TRY( STL_FALSE );
        }
        if( sLast == NULL )
        {
            aStmt->mColumnBlocks = sNode;
        }
        else
        {
            sLast->mNext = sNode;
        }
        sLast = sNode;
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_COUNT )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_GENERAL_ERROR, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

/* The IRD's labels from the names of a TargetTypeWithName answer. */
static stlStatus zlciSetLabels( zlsStmt           * aStmt,
                                stlInt32            aColumnCount,
                                cmlTargetTypeInfo * aTargetTypes,
                                stlErrorStack     * aErrorStack )
{
    zldDescRec * sRec;
    stlChar    * sLabel = NULL;
    stlInt64     sLength;
    stlInt32     i = 0;

    // Walks the IRD records and the type entries in step, the first record taking the first name,
    // and stops at whichever ends first.
    ZLL_RING_FOREACH( &aStmt->mIrd.mRecRing, zldDescRec, sRec )
    {
        if( i >= aColumnCount )
        {
            break;
        }
        sLength = stlStrlen( aTargetTypes[i].mName );
        // The copy is made before the old label is freed, so a failed allocation leaves the record
        // with its former label. The extra byte holds the terminating zero, and the IRD record
        // owns the heap copy.
        STL_TRY( stlAllocHeap( (void **)&sLabel, sLength + 1, aErrorStack ) == STL_SUCCESS );
        stlMemmove( sLabel, aTargetTypes[i].mName, sLength + 1 );
        if( sRec->mLabel != NULL )
        {
            stlFreeHeap( sRec->mLabel );
        }
        sRec->mLabel = sLabel;
        i++;
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlciBuildTargetTypeWithName( zlsStmt           * aStmt,
                                       stlInt32            aColumnCount,
                                       cmlTargetTypeInfo * aTargetTypes,
                                       stlErrorStack     * aErrorStack )
{
    // The columns are built first because that step sizes the IRD to the records the labels are
    // then stored in.
    STL_TRY( zlciBuildTargetType( aStmt, aColumnCount, aTargetTypes, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlciSetLabels( aStmt, aColumnCount, aTargetTypes, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

/*
 * Whether the statement still holds aCount result columns, each a block
 * built for the prefetch row count and named in the IRD, of the types aTypes
 * lists (any types when aTypes is NULL).  A Prepare since the blocks were
 * built has set the IRD to the new statement's count.
 */
static stlBool zlciHoldsColumns( zlsStmt * aStmt, stlInt32 aCount, const cmlTargetTypeInfo * aTypes )
{
    zlcValueBlockNode * sNode = aStmt->mColumnBlocks;
    zlcValueBlock     * sBlock;
    stlInt32            i;

    // The row test compares the count the blocks were built for, not the records they have grown
    // to. Blocks built for 50 rows fail it once the prefetch count is 100, even if they hold the
    // right columns.
    if( ( aStmt->mIrd.mCount != aCount ) || ( aStmt->mColumnBlockRows != STL_MAX( aStmt->mPrefetchRows, 1 ) ) )
    {
        return STL_FALSE;
    }

    for( i = 0; i < aCount; i++, sNode = sNode->mNext )
    {
        if( ( sNode == NULL ) || ( sNode->mBlock == NULL ) )
        {
            return STL_FALSE;
        }
        sBlock = sNode->mBlock;
        if( ( sBlock->mValueCount <= 0 ) || ( sBlock->mValues == NULL ) )
        {
            return STL_FALSE;
        }
        // Record 0 stands for the whole block, since zlciInitValueRecords gives each record of a
        // block the same type. Names are not compared, so a caller that needs new labels must set
        // them itself.
        if( ( aTypes != NULL ) &&
            ( ( sBlock->mValues[0].mType != (dtlDataType)aTypes[i].mDataType ) ||
              ( sBlock->mPrecision != aTypes[i].mPrecision ) ||
              ( sBlock->mScale != aTypes[i].mScale ) ||
              ( sBlock->mLengthUnit != aTypes[i].mLengthUnit ) ||
              ( sBlock->mIntervalIndicator != aTypes[i].mIntervalIndicator ) ) )
        {
            return STL_FALSE;
        }
    }

    // A node left over means more blocks than columns: 3 blocks against a count of 2 is not a
    // match.
    return ( sNode == NULL ) ? STL_TRUE : STL_FALSE;
}

/* The columns the statement's blocks hold, as target-type entries in the call's region. */
static stlStatus zlciHeldTargetTypes( zlsStmt            * aStmt,
                                      stlInt32           * aCount,
                                      cmlTargetTypeInfo ** aTypes,
                                      stlErrorStack      * aErrorStack )
{
    zlcValueBlockNode * sNode;
    zlcValueBlock     * sBlock;
    stlInt32            sCount = 0;
    stlInt32            i = 0;

    for( sNode = aStmt->mColumnBlocks; sNode != NULL; sNode = sNode->mNext )
    {
        if( ( sNode->mBlock == NULL ) || ( sNode->mBlock->mValues == NULL ) )
        {
            /* a block without values describes nothing: none is held */
            *aCount = 0;
            return STL_SUCCESS;
        }
        sCount++;
    }

    // The entries go into mRegionMem because zlciBuildTargetType clears mCsRegionMem, where the
    // blocks lie, before it reads them. They are zeroed because only the type fields are filled
    // in; no names are recovered.
    STL_TRY( zlciAlloc( &aStmt->mRegionMem, (stlInt64)sCount * STL_SIZEOF( cmlTargetTypeInfo ), STL_TRUE,
                        (void **)aTypes, aErrorStack ) == STL_SUCCESS );

    for( sNode = aStmt->mColumnBlocks; sNode != NULL; sNode = sNode->mNext, i++ )
    {
        sBlock = sNode->mBlock;
        ( *aTypes )[i].mDataType = (stlUInt8)sBlock->mValues[0].mType;
        ( *aTypes )[i].mLengthUnit = (stlUInt8)sBlock->mLengthUnit;
        ( *aTypes )[i].mIntervalIndicator = (stlUInt8)sBlock->mIntervalIndicator;
        ( *aTypes )[i].mPrecision = sBlock->mPrecision;
        ( *aTypes )[i].mScale = sBlock->mScale;
    }
    *aCount = sCount;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Brings the statement's columns in line with a server answer, rebuilding only when needed. A
// changed answer relabels matching blocks or builds new ones. An unchanged answer with columns is
// checked against the blocks and built if they differ. An unchanged answer without columns keeps
// the held blocks, or remakes them from their own description when a result set follows.
stlStatus zlciApplyTargetType( zlsStmt           * aStmt,
                               stlInt8             aChanged,
                               stlInt32            aColumnCount,
                               cmlTargetTypeInfo * aTargetTypes,
                               stlBool             aHasResultSet,
                               stlErrorStack     * aErrorStack )
{
    stlInt32            sIndex = zlciTargetTypeIndex( aStmt->mDbc );
    stlInt32            sHeldCount = 0;
    cmlTargetTypeInfo * sHeldTypes = NULL;

    if( aChanged != 0 )
    {
        /* columns of the types the blocks hold keep them, grown as they are; only the names are new */
        if( ( aColumnCount > 0 ) && ( zlciHoldsColumns( aStmt, aColumnCount, aTargetTypes ) == STL_TRUE ) )
        {
            return ( sIndex == 0 ) ? STL_SUCCESS : zlciSetLabels( aStmt, aColumnCount, aTargetTypes, aErrorStack );
        }
        // A changed answer with 0 columns also comes here, and the builder then drops the old
        // blocks.
        return gZlciBuildTargetType[sIndex]( aStmt, aColumnCount, aTargetTypes, aErrorStack );
    }

    /* "unchanged" is believed only as far as the columns are still held */
    if( aColumnCount > 0 )
    {
        if( zlciHoldsColumns( aStmt, aColumnCount, aTargetTypes ) == STL_FALSE )
        {
            STL_TRY( gZlciBuildTargetType[sIndex]( aStmt, aColumnCount, aTargetTypes, aErrorStack ) == STL_SUCCESS );
        }
        return STL_SUCCESS;
    }

    // With no types to compare, the held blocks are measured against the IRD's own count and the
    // current prefetch rows.
    if( ( aStmt->mIrd.mCount > 0 ) && ( zlciHoldsColumns( aStmt, aStmt->mIrd.mCount, NULL ) == STL_TRUE ) )
    {
        return STL_SUCCESS;
    }

    // Without a result set no rows will need the blocks, so a mismatch is not an error.
    STL_TRY_THROW( aHasResultSet == STL_TRUE, RAMP_SUCCESS );

    /* blocks of the columns the IRD names but sized for another row count are made again */
    STL_TRY( zlciHeldTargetTypes( aStmt, &sHeldCount, &sHeldTypes, aErrorStack ) == STL_SUCCESS );
    // Rebuilding is allowed only if the blocks describe as many columns as the IRD. Three blocks
    // built for 10 rows with an IRD count of 3 are remade for 100 rows; an IRD count of 2 after
    // another Prepare ends in the protocol error.
    STL_TRY_THROW( ( sHeldCount > 0 ) && ( sHeldCount == aStmt->mIrd.mCount ), RAMP_ERR_NOT_HELD );
    // The plain builder is called whatever sIndex is, because the held entries carry no names to
    // make labels from.
    STL_TRY( zlciBuildTargetType( aStmt, sHeldCount, sHeldTypes, aErrorStack ) == STL_SUCCESS );

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_NOT_HELD )
    {
        // The result is ignored because the function returns failure from here in either case.
        STL_IGNORE( cmlProtocolError( &aStmt->mDbc->mCmlHandle,
                                      "result columns said to be unchanged that the statement does not hold",
                                      aErrorStack ) );
    }

    STL_FINISH;

    return STL_FAILURE;
}
