/*
 * zlciParam.cpp: the parameter side of an execution's exchange: the
 * BindType commands for bindings that changed, the BindData command with
 * the input values, the GetOutBindData commands and results of the
 * output parameters, and the stand-alone ParameterType and NumParams
 * exchanges.
 */
#include <zlDef.h>
#include <zlci.h>
#include <zli.h>
#include <zlc.h>
#include <zlcc.h>
#include <zlcr.h>
#include <zlx.h>

/*
 * Each IPD record the execution uses, numbered from 1, with the APD record
 * of the same number; the APD may have fewer.
 */
#define ZLCI_PARAM_FOREACH( aStmt, aIpdRec, aApdRec, aNumber )                                      \
    for( aIpdRec = (zldDescRec *)zllRingGetFirst( &(aStmt)->mIpd.mRecRing ),                        \
         aApdRec = (zldDescRec *)zllRingGetFirst( &(aStmt)->mApd.mRecRing ), aNumber = 1;           \
         ( aIpdRec != NULL ) && ( zliIsParamUsed( aStmt, aNumber ) == STL_TRUE );                   \
         aIpdRec = (zldDescRec *)zllRingGetNext( &(aStmt)->mIpd.mRecRing, aIpdRec ),               \
         aApdRec = ( aApdRec == NULL ) ? NULL                                                       \
                                       : (zldDescRec *)zllRingGetNext( &(aStmt)->mApd.mRecRing, aApdRec ), \
         aNumber++ )

// Carries a statement's parameters through one execution by walking the IPD and APD records side
// by side. zlciInitParameterBlock notes the directions in use and prepares changed bindings,
// zlciExecuteParameterType writes their types, and zlciPlanParameterBlock with
// zlciExecuteParameterBlock writes the input values. zlciExecuteOutParameterBlock then asks for
// the outputs, zlciGetOutParameterBlock reads them in the same order, and zlciSetParameterComplete
// clears the change marks. The steps share state in the statement: the output count set while
// writing types later decides which command ends the message. The NumParams and ParameterType
// exchanges stand apart and go through zlciRunExchange, which repeats them after a failover.
static stlBool zlciIsOutput( zldDescRec * aIpdRec )
{
    return ( ( aIpdRec->mParameterType == SQL_PARAM_INPUT_OUTPUT ) ||
             ( aIpdRec->mParameterType == SQL_PARAM_OUTPUT ) ) ? STL_TRUE : STL_FALSE;
}

// An input/output parameter satisfies both this test and zlciIsOutput, so it takes part in both
// directions.
static stlBool zlciIsInput( zldDescRec * aIpdRec )
{
    return ( ( aIpdRec->mParameterType == SQL_PARAM_INPUT ) ||
             ( aIpdRec->mParameterType == SQL_PARAM_INPUT_OUTPUT ) ) ? STL_TRUE : STL_FALSE;
}

/* A bound parameter whose type goes to the server at this execution. */
static stlBool zlciNeedsBindType( zlsStmt * aStmt, zldDescRec * aIpdRec, zldDescRec * aApdRec )
{
    // The change mark is kept per record on the IPD side but once for the whole APD, so a single
    // APD change sends the type of every bound parameter again. A parameter without an APD record
    // is unbound and has no type to send.
    return ( ( aApdRec != NULL ) &&
             ( ( aIpdRec->mParameterType == SQL_PARAM_INPUT ) || ( zlciIsOutput( aIpdRec ) == STL_TRUE ) ) &&
             ( ( aIpdRec->mChanged == STL_TRUE ) || ( aStmt->mApd.mChanged == STL_TRUE ) ) ) ?
        STL_TRUE : STL_FALSE;
}

// Sets *aCount to the number of BindType commands zlciExecuteParameterType will write; both use
// zlciNeedsBindType, so the figures agree as long as no change mark is altered in between.
stlStatus zlciInitParameterBlock( zlsStmt * aStmt, stlInt32 * aCount, stlErrorStack * aErrorStack )
{
    zldDescRec           * sIpdRec;
    zldDescRec           * sApdRec;
    dtlDataType            sType;
    stlInt64               sArg1;
    stlInt64               sArg2;
    dtlStringLengthUnit    sUnit;
    dtlIntervalIndicator   sIndicator;
    stlInt32               sNumber;

    *aCount = 0;
    // Reset first, since the flags describe this execution and the loop below can only set them.
    aStmt->mHasInParams = STL_FALSE;
    aStmt->mHasOutParams = STL_FALSE;

    ZLCI_PARAM_FOREACH( aStmt, sIpdRec, sApdRec, sNumber )
    {
        // The walk goes on after the APD has run out, because the IPD decides how many parameters
        // are in use; such a parameter counts for neither direction.
        if( sApdRec == NULL )
        {
            continue;
        }
        // The directions are noted for every bound parameter, changed or not, before the test that
        // may skip an unchanged one.
        switch( sIpdRec->mParameterType )
        {
            case SQL_PARAM_INPUT:
                aStmt->mHasInParams = STL_TRUE;
                break;
            case SQL_PARAM_INPUT_OUTPUT:
                aStmt->mHasInParams = STL_TRUE;
                aStmt->mHasOutParams = STL_TRUE;
                break;
            case SQL_PARAM_OUTPUT:
                aStmt->mHasOutParams = STL_TRUE;
                break;
            default:
                /* unbound: no value goes either way; SQLBindParameter admits no other direction */
                continue;
        }

        if( zlciNeedsBindType( aStmt, sIpdRec, sApdRec ) == STL_TRUE )
        {
            // The type, arguments, unit and indicator returned here are not kept;
            // zlciExecuteParameterType derives them again from the records.
            STL_TRY( zliInitParamBlock( aStmt, sApdRec, sIpdRec, &sType, &sArg1, &sArg2, &sUnit, &sIndicator,
                                        aErrorStack ) == STL_SUCCESS );
            (*aCount)++;
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Writes one BindType command for each bound parameter whose type has changed and counts the
// output parameters. It writes but does not send; reading the results is not done here either.
stlStatus zlciExecuteParameterType( zlsStmt * aStmt, stlErrorStack * aErrorStack )
{
    cmlHandle            * sHandle = &aStmt->mDbc->mCmlHandle;
    zldDescRec           * sIpdRec;
    zldDescRec           * sApdRec;
    stlInt32               sNumber;
    stlInt16               sOutCount = 0;
    dtlDataType            sType;
    stlInt64               sArg1;
    stlInt64               sArg2;

    ZLCI_PARAM_FOREACH( aStmt, sIpdRec, sApdRec, sNumber )
    {
        // Counted before the skip below, so outputs with an unchanged type are included. With a
        // changed input and an unchanged output, one command is written and the count is 1.
        if( zlciIsOutput( sIpdRec ) == STL_TRUE )
        {
            sOutCount++;
        }
        if( zlciNeedsBindType( aStmt, sIpdRec, sApdRec ) == STL_FALSE )
        {
            continue;
        }

        STL_TRY( zliGetDtlDataType( sIpdRec, &sType, aErrorStack ) == STL_SUCCESS );
        zliGetDtlDataArgs( sIpdRec, &sArg1, &sArg2 );
        // Set before the write, so the statement is marked even when the write fails.
        aStmt->mServerHasParams = STL_TRUE;
        STL_TRY( cmlWriteBindTypeCommand( sHandle,
                                          CML_CONTROL_ALONE,
                                          aStmt->mStmtId,
                                          sNumber,
                                          (stlInt8)sIpdRec->mParameterType,
                                          (stlInt8)sType,
                                          sArg1,
                                          sArg2,
                                          (stlInt8)zliGetDtlDataUnit( aStmt, sIpdRec, sApdRec->mConciseType ),
                                          (stlInt8)zliGetDtlDataIndicator( sIpdRec ),
                                          aErrorStack ) == STL_SUCCESS );
    }

    // zlciExecuteOutParameterBlock compares against this to find its last command, so this
    // function has to run first, even when no type has changed.
    aStmt->mOutParamCount = sOutCount;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Lists the input values by parameter position. For the directions in, out, in the columns become
// { values, NULL, values }, with mCount 3 and mInCount 2. The output keeps its place, because a
// column's position is what tells parameters apart.
stlStatus zlciPlanParameterBlock( zlsStmt * aStmt, zlciParamBlock * aBlock, stlErrorStack * aErrorStack )
{
    zldDescRec * sIpdRec;
    zldDescRec * sApdRec;
    stlInt32     sNumber;
    stlInt32     sCount = 0;

    aBlock->mColumns = NULL;
    aBlock->mCount = 0;
    aBlock->mInCount = 0;

    // A first pass that only counts, so the array can be allocated at its exact size.
    ZLCI_PARAM_FOREACH( aStmt, sIpdRec, sApdRec, sNumber )
    {
        sCount++;
    }
    // A statement without parameters succeeds with mColumns NULL and both counts 0.
    STL_TRY_THROW( sCount > 0, RAMP_SUCCESS );
    STL_TRY( stlAllocRegionMem( &aStmt->mRegionMem, (stlInt32)( sCount * STL_SIZEOF( dtlDataValue * ) ),
                                (void **)&aBlock->mColumns, aErrorStack ) == STL_SUCCESS );

    ZLCI_PARAM_FOREACH( aStmt, sIpdRec, sApdRec, sNumber )
    {
        // Three things must hold for a column to have values: a binding, an input direction and a
        // value block. Failing one of them gives NULL, not an error.
        if( ( sApdRec != NULL ) && ( zlciIsInput( sIpdRec ) == STL_TRUE ) && ( sIpdRec->mInValueBlock != NULL ) )
        {
            // The plan points at the block's own values and copies nothing, so these blocks must
            // stay in place until BindData has been written.
            aBlock->mColumns[aBlock->mCount] = sIpdRec->mInValueBlock->mBlock->mValues;
            aBlock->mInCount++;
        }
        else
        {
            aBlock->mColumns[aBlock->mCount] = NULL;
        }
        aBlock->mCount++;
    }

    STL_RAMP( RAMP_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Writes the planned values as one command. The plan must come from zlciPlanParameterBlock for the
// same statement.
stlStatus zlciExecuteParameterBlock( zlsStmt * aStmt, const zlciParamBlock * aBlock, stlErrorStack * aErrorStack )
{
    // Tests the inputs, not mCount: a statement with output parameters alone has columns in its
    // plan but no values to send.
    if( aBlock->mInCount == 0 )
    {
        return STL_SUCCESS;
    }

    aStmt->mServerHasParams = STL_TRUE;
    // An array size of 0 still means one set of parameters, hence the minimum of one row.
    return cmlWriteBindDataRows( &aStmt->mDbc->mCmlHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aBlock->mCount,
                                 STL_MAX( aStmt->mIpd.mArraySize, 1 ), aBlock->mColumns, aErrorStack );
}

// Writes one GetOutBindData command for each used output parameter that has a value block.
// aLastFlag tells whether these commands close the message.
stlStatus zlciExecuteOutParameterBlock( zlsStmt * aStmt, stlBool aLastFlag, stlErrorStack * aErrorStack )
{
    cmlHandle  * sHandle = &aStmt->mDbc->mCmlHandle;
    zldDescRec * sIpdRec;
    stlInt32     sNumber = 0;
    stlInt32     sOrdinal = 0;
    stlInt8      sControl;

    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sIpdRec )
    {
        // sNumber counts every parameter and names it to the server, while sOrdinal counts just
        // the commands written. If parameters 2 and 4 are the outputs, they are sent with the
        // numbers 2 and 4 and the ordinals 1 and 2.
        sNumber++;
        if( zliIsParamUsed( aStmt, sNumber ) == STL_FALSE )
        {
            break;
        }
        // Must stay the same test as in zlciGetOutParameterBlock; if the two differed, results
        // would be read into the wrong parameters.
        if( ( zlciIsOutput( sIpdRec ) == STL_FALSE ) || ( sIpdRec->mOutValueBlock == NULL ) )
        {
            continue;
        }
        sOrdinal++;
        // The tail mark needs both the caller's word that nothing follows and the last output's
        // ordinal. With two outputs and aLastFlag true, the first command gets no mark and the
        // second the tail.
        sControl = ( ( aLastFlag == STL_TRUE ) && ( sOrdinal == aStmt->mOutParamCount ) ) ?
            CML_CONTROL_TAIL : CML_CONTROL_NONE;
        STL_TRY( cmlWriteGetOutBindDataCommand( sHandle, sControl, aStmt->mStmtId, sNumber,
                                                aErrorStack ) == STL_SUCCESS );
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Reads one result per command zlciExecuteOutParameterBlock wrote, in the same order. *aAllIgnored
// turns false once a result has delivered a value, so the caller can tell an answer without values
// from a real one.
stlStatus zlciGetOutParameterBlock( zlsStmt * aStmt, stlBool * aAllIgnored, stlErrorStack * aErrorStack )
{
    cmlHandle     * sHandle = &aStmt->mDbc->mCmlHandle;
    zldDescRec    * sIpdRec;
    zlcValueBlock * sBlock;
    dtlDataValue  * sValue;
    stlBool         sSkipped;
    stlBool         sFailed = STL_FALSE;
    stlInt32        sNumber = 0;

    *aAllIgnored = STL_TRUE;

    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sIpdRec )
    {
        sNumber++;
        if( zliIsParamUsed( aStmt, sNumber ) == STL_FALSE )
        {
            break;
        }
        if( ( zlciIsOutput( sIpdRec ) == STL_FALSE ) || ( sIpdRec->mOutValueBlock == NULL ) )
        {
            continue;
        }
        sBlock = sIpdRec->mOutValueBlock->mBlock;
        // An output parameter receives a single value, so just the first entry of its block is
        // used.
        sValue = &sBlock->mValues[0];
        // Starts as skipped, so a value counts as delivered only when the reader says so.
        sSkipped = STL_TRUE;

        /* the type bound decides; the buffer, always dynamic, grows to the answer's length */
        if( cmlReadGetOutBindDataResult( sHandle,
                                         &sSkipped,
                                         sValue,
                                         zlcrReallocLongVaryingMem,
                                         aStmt,
                                         aErrorStack ) != STL_SUCCESS )
        {
            // The failure is remembered, not returned at once: the results that follow are still
            // on their way and must be read to keep the connection in step.
            sFailed = STL_TRUE;
            sBlock->mRowCount = 0;
            /* a broken link has nothing more to read */
            STL_TRY( zlxIsLinkFailure( aErrorStack ) == STL_FALSE );
            continue;
        }

        if( sSkipped == STL_FALSE )
        {
            // mRowCount records whether the block holds a value: 1 here, 0 when the result was
            // skipped or its read failed.
            sBlock->mRowCount = 1;
            *aAllIgnored = STL_FALSE;
        }
        else
        {
            sBlock->mRowCount = 0;
        }
    }

    // Reports a failure noted in the loop, now that the remaining results have been read.
    STL_TRY( sFailed == STL_FALSE );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Clears the change marks, so the next execution sends no types unless a binding changes again.
// Called before the server has taken the types, it would keep them from being sent with the next
// execution.
stlStatus zlciSetParameterComplete( zlsStmt * aStmt )
{
    zldDescRec * sRec;

    // Covers every IPD record, including those beyond the parameters the statement uses.
    ZLL_RING_FOREACH( &aStmt->mIpd.mRecRing, zldDescRec, sRec )
    {
        sRec->mChanged = STL_FALSE;
    }
    aStmt->mApd.mChanged = STL_FALSE;

    return STL_SUCCESS;
}

/*
 * Stand-alone exchanges: one message of one command, repeated once after
 * a failover when the statement is prepared and no transaction was lost.
 */

typedef stlStatus (*zlciExchangeFunc)( zlsStmt       * aStmt,
                                       stlInt32        aParameterNumber,
                                       stlInt16      * aValue,
                                       stlErrorStack * aErrorStack );

// Asks the server how many parameters the statement has. The parameter number is unused and exists
// to fit zlciExchangeFunc. *aValue is written on success alone.
static stlStatus zlciExchangeNumParams( zlsStmt       * aStmt,
                                        stlInt32        aParameterNumber,
                                        stlInt16      * aValue,
                                        stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aStmt->mDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;
    // The protocol delivers 32 bits while the caller's value has 16, so the result is read here
    // first and narrowed afterwards.
    stlInt32    sCount = 0;

    (void)aParameterNumber;

    STL_TRY( cmlWriteNumParamsCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aStmt->mDbc, aErrorStack ) == STL_SUCCESS );
    /* the reader holds the count to 0..CML_MAX_PARAMETER_COUNT */
    STL_TRY( cmlReadNumParamsResult( sHandle, &sSkipped, &sCount, aErrorStack ) == STL_SUCCESS );

    *aValue = (stlInt16)sCount;

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Asks the server for the direction of one parameter. The reader writes straight into *aValue,
// which matches its type, so no intermediate variable is needed.
static stlStatus zlciExchangeParameterType( zlsStmt       * aStmt,
                                            stlInt32        aParameterNumber,
                                            stlInt16      * aValue,
                                            stlErrorStack * aErrorStack )
{
    cmlHandle * sHandle = &aStmt->mDbc->mCmlHandle;
    stlBool     sSkipped = STL_FALSE;

    STL_TRY( cmlWriteParameterTypeCommand( sHandle, CML_CONTROL_ALONE, aStmt->mStmtId, aParameterNumber,
                                           aErrorStack ) == STL_SUCCESS );
    STL_TRY( zlccSendMessage( aStmt->mDbc, aErrorStack ) == STL_SUCCESS );
    STL_TRY( cmlReadParameterTypeResult( sHandle, &sSkipped, aValue, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Repeats a complete exchange, from writing the command to reading its result, until it succeeds
// or a repeat is ruled out. Both exchanges only ask for information, so running one twice leaves
// nothing behind on the server.
static stlStatus zlciRunExchange( zlcDbc           * aDbc,
                                  zlsStmt          * aStmt,
                                  zlciExchangeFunc   aExchange,
                                  stlInt32           aParameterNumber,
                                  stlInt16         * aValue,
                                  stlErrorStack    * aErrorStack )
{
    stlInt32 sFailovers = 0;

    while( aExchange( aStmt, aParameterNumber, aValue, aErrorStack ) != STL_SUCCESS )
    {
        // Ends the loop when the failure does not call for another try; aErrorStack then still
        // holds the exchange's own error. The counter is kept across rounds for this decision.
        STL_TRY( zlcRetryAfterFailover( aDbc, &sFailovers, aErrorStack ) == STL_TRUE );
        // The question could be asked again, but the application has to learn that its transaction
        // is gone, so the call fails with the rollback error.
        if( aDbc->mTransactionLost == STL_TRUE )
        {
            zlxPushFailoverError( aDbc, ZLE_ERRCODE_TRANSACTION_ROLLBACK, ZLX_FAILOVER_ROLLED_BACK, aErrorStack );
            STL_TRY( STL_FALSE );
        }
        // The exchange names the statement by its identifier, so a repeat makes sense only while
        // the statement is prepared, the ODBC states S2 and S3.
        if( ( aStmt->mStmtState != ZLS_STATE_S2 ) && ( aStmt->mStmtState != ZLS_STATE_S3 ) )
        {
            zlxPushFailoverError( aDbc, ZLE_ERRCODE_FUNCTION_SEQUENCE_ERROR, ZLX_FAILOVER_RECONNECTED, aErrorStack );
            STL_TRY( STL_FALSE );
        }
    }

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The 0 is a filler, since the exchange ignores the parameter number.
stlStatus zlciNumParams( zlcDbc * aDbc, zlsStmt * aStmt, stlInt16 * aCount, stlErrorStack * aErrorStack )
{
    return zlciRunExchange( aDbc, aStmt, zlciExchangeNumParams, 0, aCount, aErrorStack );
}

// aParameterNumber is passed to the server as it stands; no range check is made here.
stlStatus zlciGetParameterType( zlcDbc        * aDbc,
                                zlsStmt       * aStmt,
                                stlInt32        aParameterNumber,
                                stlInt16      * aInputOutputType,
                                stlErrorStack * aErrorStack )
{
    return zlciRunExchange( aDbc, aStmt, zlciExchangeParameterType, aParameterNumber, aInputOutputType,
                            aErrorStack );
}
