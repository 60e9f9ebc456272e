/*
 * zlciTargetType.cpp: the result columns a TargetType result announces,
 * turned into the statement's value blocks: one block per column, one
 * value per prefetched row.
 */
#include <zlDef.h>
#include <zlci.h>
#include <zld.h>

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

stlInt32 zlciTargetTypeIndex( zlcDbc * aDbc )
{
    return ( aDbc->mUseTargetTypeWithName == 0 ) ? 0 : 1;
}

static stlBool zlciIsLongType( dtlDataType aType )
{
    return ( ( aType == DTL_TYPE_LONGVARCHAR ) || ( aType == DTL_TYPE_LONGVARBINARY ) ) ? STL_TRUE : STL_FALSE;
}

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
                sBlock->mValues[i].mValue = NULL;
            }
        }
    }

    aStmt->mColumnBlocks = NULL;
    aStmt->mCacheRowStatus = NULL;
}

static stlStatus zlciAllocZeroed( stlRegionMem  * aRegion,
                                  stlInt64        aSize,
                                  void         ** aAddr,
                                  stlErrorStack * aErrorStack )
{
    STL_TRY_THROW( aSize <= STL_REGION_MAX_ALLOC_SIZE, RAMP_ERR_SIZE );
    STL_TRY( stlAllocRegionMem( aRegion, (stlInt32)STL_MAX( aSize, 8 ), aAddr, aErrorStack ) == STL_SUCCESS );
    stlMemset( *aAddr, 0, STL_MAX( aSize, 8 ) );

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SIZE )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT, ZLE_ERRCODE_INVALID_STRING_OR_BUFFER_LENGTH, NULL, aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}

stlStatus zlciBuildValueBlock( zlsStmt            * aStmt,
                               stlRegionMem       * aRegion,
                               cmlTargetTypeInfo  * aInfo,
                               stlInt32             aRows,
                               zlcValueBlockNode ** aNode,
                               stlErrorStack      * aErrorStack )
{
    zlcDbc            * sDbc = aStmt->mDbc;
    stlRegionMem      * sRegion = aRegion;
    zlcValueBlockNode * sNode = NULL;
    zlcValueBlock     * sBlock = NULL;
    dtlDataValue      * sValues = NULL;
    stlChar           * sBuffers = NULL;
    stlInt64            sValueSize = 0;
    stlInt64            sRounded;
    stlInt32            i;

    STL_TRY( dtlGetDataValueBufferSize( (dtlDataType)aInfo->mDataType,
                                        aInfo->mPrecision,
                                        (dtlStringLengthUnit)aInfo->mLengthUnit,
                                        &sValueSize,
                                        &sDbc->mDbFuncVector,
                                        aStmt,
                                        aErrorStack ) == STL_SUCCESS );
    sRounded = STL_ALIGN_DEFAULT( STL_MAX( sValueSize, 1 ) );

    STL_TRY( zlciAllocZeroed( sRegion, STL_SIZEOF( zlcValueBlockNode ), (void **)&sNode, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlciAllocZeroed( sRegion, STL_SIZEOF( zlcValueBlock ), (void **)&sBlock, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlciAllocZeroed( sRegion, (stlInt64)aRows * STL_SIZEOF( dtlDataValue ),
                              (void **)&sValues, aErrorStack ) == STL_SUCCESS );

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
    sNode->mNext = NULL;

    /* the values are marked with their type first, so a failure below frees exactly what was taken */
    for( i = 0; i < aRows; i++ )
    {
        sValues[i].mType = (dtlDataType)aInfo->mDataType;
        sValues[i].mLength = 0;
        sValues[i].mValue = NULL;
        sValues[i].mBufferSize = 0;
    }
    *aNode = sNode;

    if( zlciIsLongType( (dtlDataType)aInfo->mDataType ) == STL_TRUE )
    {
        STL_TRY_THROW( sRounded <= STL_INT32_MAX, RAMP_ERR_SIZE );
        for( i = 0; i < aRows; i++ )
        {
            STL_TRY( stlAllocDynamicMem( &aStmt->mDynamicMem, (stlInt32)sRounded,
                                         &sValues[i].mValue, aErrorStack ) == STL_SUCCESS );
            sValues[i].mBufferSize = (stlInt32)sRounded;
        }
    }
    else
    {
        STL_TRY( zlciAllocZeroed( sRegion, sRounded * aRows, (void **)&sBuffers, aErrorStack ) == STL_SUCCESS );
        for( i = 0; i < aRows; i++ )
        {
            sValues[i].mValue = sBuffers + sRounded * i;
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

    STL_TRY( zldDescReallocRec( &aStmt->mIrd, aColumnCount, aErrorStack ) == STL_SUCCESS );

    zlciFreeColumnBlocks( aStmt );
    STL_TRY( stlClearRegionMem( &aStmt->mCsRegionMem ) == STL_SUCCESS );

    STL_TRY_THROW( aColumnCount > 0, RAMP_SUCCESS );

    STL_TRY( zlciAllocZeroed( &aStmt->mCsRegionMem, sRows, (void **)&aStmt->mCacheRowStatus,
                              aErrorStack ) == STL_SUCCESS );

    for( i = 0; i < aColumnCount; i++ )
    {
        sNode = NULL;
        if( zlciBuildValueBlock( aStmt, &aStmt->mCsRegionMem, &aTargetTypes[i], sRows, &sNode,
                                 aErrorStack ) != STL_SUCCESS )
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
            zlciFreeColumnBlocks( aStmt );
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

stlStatus zlciBuildTargetTypeWithName( zlsStmt           * aStmt,
                                       stlInt32            aColumnCount,
                                       cmlTargetTypeInfo * aTargetTypes,
                                       stlErrorStack     * aErrorStack )
{
    zldDescRec * sRec;
    stlChar    * sLabel = NULL;
    stlInt64     sLength;
    stlInt32     i = 0;

    STL_TRY( zlciBuildTargetType( aStmt, aColumnCount, aTargetTypes, aErrorStack ) == STL_SUCCESS );

    ZLL_RING_FOREACH( &aStmt->mIrd.mRecRing, zldDescRec, sRec )
    {
        if( i >= aColumnCount )
        {
            break;
        }
        sLength = stlStrlen( aTargetTypes[i].mName );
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
