/*
 * zlci.h: the column and parameter side of the session protocol: the
 * result columns a TargetType result announces, turned into the
 * statement's value blocks, and the parameter commands of an execution.
 */
#ifndef _ZLCI_H_
#define _ZLCI_H_ 1

#include <zlDef.h>

/*
 * Result columns announced by a TargetType (15) or TargetTypeWithName (39)
 * result, indexed by the connection's USE_TARGETTYPE_WITH_NAME value.
 */
typedef stlStatus (*zlciWriteTargetTypeFunc)( cmlHandle     * aHandle,
                                              stlInt8         aControl,
                                              stlInt64        aStatementId,
                                              stlErrorStack * aErrorStack );
typedef stlStatus (*zlciReadTargetTypeFunc)( cmlHandle          * aHandle,
                                             stlBool            * aIsSkipped,
                                             stlInt8            * aIsChanged,
                                             stlInt32           * aColumnCount,
                                             cmlTargetTypeInfo ** aTargetTypes,
                                             stlErrorStack      * aErrorStack );
typedef stlStatus (*zlciBuildTargetTypeFunc)( zlsStmt           * aStmt,
                                              stlInt32            aColumnCount,
                                              cmlTargetTypeInfo * aTargetTypes,
                                              stlErrorStack     * aErrorStack );

extern const zlciWriteTargetTypeFunc gZlciWriteTargetTypeCommand[2];
extern const zlciReadTargetTypeFunc  gZlciReadTargetTypeCommand[2];
extern const zlciBuildTargetTypeFunc gZlciBuildTargetType[2];

/* The table index of a connection: 0 for command 15, 1 for command 39. */
stlInt32 zlciTargetTypeIndex( zlcDbc * aDbc );

stlStatus zlciBuildTargetType( zlsStmt           * aStmt,
                               stlInt32            aColumnCount,
                               cmlTargetTypeInfo * aTargetTypes,
                               stlErrorStack     * aErrorStack );
stlStatus zlciBuildTargetTypeWithName( zlsStmt           * aStmt,
                                       stlInt32            aColumnCount,
                                       cmlTargetTypeInfo * aTargetTypes,
                                       stlErrorStack     * aErrorStack );

/*
 * One block of aRows zeroed values of the type aInfo describes, from aRegion;
 * long values get their buffers from the statement's dynamic memory.
 * *aNode is set before those are taken, so a failure leaves a block
 * whose long buffers the caller can give back.
 */
stlStatus zlciBuildValueBlock( zlsStmt            * aStmt,
                               stlRegionMem       * aRegion,
                               cmlTargetTypeInfo  * aInfo,
                               stlInt32             aRows,
                               zlcValueBlockNode ** aNode,
                               stlErrorStack      * aErrorStack );

/*
 * Takes a TargetType answer into the statement: a changed list is built
 * into blocks; an unchanged one keeps the blocks only while they still are
 * the statement's columns, and is built from its entries otherwise.  An
 * unchanged answer without entries for a result set whose columns the
 * statement does not hold is a protocol error: an empty result would hide it.
 */
stlStatus zlciApplyTargetType( zlsStmt           * aStmt,
                               stlInt8             aChanged,
                               stlInt32            aColumnCount,
                               cmlTargetTypeInfo * aTargetTypes,
                               stlBool             aHasResultSet,
                               stlErrorStack     * aErrorStack );

/* Records a result column's block starts with; the Fetch reader grows it. */
#define ZLCI_FIRST_BLOCK_ROWS  1

/*
 * The Fetch reader's growth callback (cmlGrowBlocksFunc; the context is the
 * statement): the blocks take room for aRows rows, at most the rows they
 * were built for.
 */
stlStatus zlciGrowColumnBlocks( zlcValueBlockNode * aColumnNode,
                                stlInt32            aRows,
                                void              * aCallbackContext,
                                stlErrorStack     * aErrorStack );

/* Gives back the long-value buffers of the result columns' blocks. */
void zlciFreeColumnBlocks( zlsStmt * aStmt );

/*
 * Parameters of an execution (BindType, BindData, GetOutBindData).
 */
stlStatus zlciInitParameterBlock( zlsStmt * aStmt, stlInt32 * aCount, stlErrorStack * aErrorStack );
stlStatus zlciExecuteParameterType( zlsStmt * aStmt, stlErrorStack * aErrorStack );
/* The value blocks one BindData carries, by parameter number; they stay put for one execution. */
typedef struct zlciParamBlock
{
    dtlDataValue ** mColumns;  /* each parameter's values, NULL without input; the call region's */
    stlInt32        mCount;    /* parameters the BindData names */
    stlInt32        mInCount;  /* those of them with input values */
} zlciParamBlock;

stlStatus zlciPlanParameterBlock( zlsStmt * aStmt, zlciParamBlock * aBlock, stlErrorStack * aErrorStack );
/* One BindData of the input values, none when no parameter has any. */
stlStatus zlciExecuteParameterBlock( zlsStmt * aStmt, const zlciParamBlock * aBlock, stlErrorStack * aErrorStack );
stlStatus zlciExecuteOutParameterBlock( zlsStmt * aStmt, stlBool aLastFlag, stlErrorStack * aErrorStack );
stlStatus zlciGetOutParameterBlock( zlsStmt * aStmt, stlBool * aAllIgnored, stlErrorStack * aErrorStack );
stlStatus zlciSetParameterComplete( zlsStmt * aStmt );

/* Stand-alone exchanges (one message each), repeated after a failover where that is safe. */
stlStatus zlciNumParams( zlcDbc * aDbc, zlsStmt * aStmt, stlInt16 * aCount, stlErrorStack * aErrorStack );
stlStatus zlciGetParameterType( zlcDbc        * aDbc,
                                zlsStmt       * aStmt,
                                stlInt32        aParameterNumber,
                                stlInt16      * aInputOutputType,
                                stlErrorStack * aErrorStack );

#endif /* _ZLCI_H_ */
