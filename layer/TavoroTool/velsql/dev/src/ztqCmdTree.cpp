/*
 * ztqCmdTree.cpp: the builders of the command trees in the command's region,
 * and ztqCmdParseIt, which runs the grammar over one command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqCmdTree.h>

/*
 * Builders
 */

static void * ztqCmdAllocNode( ztqCmdParseContext * aContext, stlInt32 aSize )
{
    void * sNode = NULL;

    // A node is never freed on its own; it lives as long as the region. The flag matters as much
    // as the NULL result, because ztqCmdParseIt reads mError once the grammar has returned.
    if( stlAllocRegionMem( aContext->mAllocator, aSize, &sNode, aContext->mErrorStack ) != STL_SUCCESS )
    {
        aContext->mError = 1;
        return NULL;
    }
    // Builders lean on this zero fill: a field they do not set reads as 0, NULL or an empty
    // string. ztqMakeCmdNameTree gets its empty name this way, and ztqMakeVarType its mRangeType
    // of 0.
    stlMemset( sNode, 0, aSize );

    return sNode;
}

/* An integer token's value; a text that does not convert sets the error flag. */
stlBool ztqCmdToInt64( ztqCmdParseContext * aContext, const stlChar * aText, stlInt64 * aValue )
{
    stlChar * sEnd = NULL;

    if( stlStrToInt64( aText, -3, &sEnd, 10, aValue, aContext->mErrorStack ) != STL_SUCCESS )
    {
        // The converter is handed the error stack for the detail; this flag is what makes the
        // whole command fail. Callers answer STL_FALSE by returning NULL before they allocate a
        // tree.
        aContext->mError = 1;
        return STL_FALSE;
    }
    return STL_TRUE;
}

// Makes a list of one name, which ztqAddIdentifier can extend. Both the node and its text lie in
// the region, so aText may go away afterwards.
ztqIdentifier * ztqMakeIdentifier( ztqCmdParseContext * aContext, const stlChar * aText )
{
    ztqIdentifier * sItem;

    sItem = (ztqIdentifier *)ztqCmdAllocNode( aContext, sizeof( ztqIdentifier ) );
    if( sItem == NULL )
    {
        return NULL;
    }

    // The copy has the full length of aText plus its terminator, so the upper-casing below can
    // write over it in place while aText itself stays as the user typed it.
    sItem->mIdentifier = ztqCmdCopyText( aContext, aText, (stlInt32)stlStrlen( aText ) );
    if( sItem->mIdentifier == NULL )
    {
        return NULL;
    }
    // Only the first character decides. The text emp is stored as EMP, while "Emp" in double
    // quotes keeps its case, and its quotes stay part of the stored text.
    if( aText[0] != '"' )
    {
        stlToupperString( aText, sItem->mIdentifier );
    }
    sItem->mNext = NULL;

    return sItem;
}

// Appends at the tail and returns the unchanged head, so the names stay in the order they were
// added. aList must not be NULL, since its mNext is read at once; a NULL aItem leaves the list as
// it was.
ztqIdentifier * ztqAddIdentifier( ztqCmdParseContext * aContext,
                                  ztqIdentifier      * aList,
                                  ztqIdentifier      * aItem )
{
    ztqIdentifier * sLast = aList;

    (void)aContext;

    // The list keeps no tail pointer, so each append walks from the head. That is cheap for the
    // few parts of a name, but the cost grows with the square of the length for a long list.
    while( sLast->mNext != NULL )
    {
        sLast = sLast->mNext;
    }
    sLast->mNext = aItem;

    return aList;
}

// Holds a single flag value in a list node. The value is not checked here, and no flags are
// combined; on a failed allocation the caller gets NULL with the error flag already set.
ztqXaFlagItem * ztqMakeXaFlag( ztqCmdParseContext * aContext, stlInt64 aFlag )
{
    ztqXaFlagItem * sItem;

    sItem = (ztqXaFlagItem *)ztqCmdAllocNode( aContext, sizeof( ztqXaFlagItem ) );
    if( sItem != NULL )
    {
        sItem->mFlag = aFlag;
        sItem->mNext = NULL;
    }

    return sItem;
}

// Works as ztqAddIdentifier does, for flags: the order is kept, a flag given twice appears twice,
// and aList must hold at least one item.
ztqXaFlagItem * ztqAddXaFlag( ztqCmdParseContext * aContext,
                              ztqXaFlagItem      * aList,
                              ztqXaFlagItem      * aItem )
{
    ztqXaFlagItem * sLast = aList;

    (void)aContext;

    while( sLast->mNext != NULL )
    {
        sLast = sLast->mNext;
    }
    sLast->mNext = aItem;

    return aList;
}

// Builds a transaction id from the digits as text, not from their value. For 123 the global part
// is the three characters 1, 2, 3 and the qualifier is one zero byte; 7 and 007 therefore name
// different transactions.
XID * ztqXaXidFromNumber( ztqCmdParseContext * aContext, const stlChar * aNumber )
{
    XID      * sXid;
    stlInt32   sLength = (stlInt32)stlStrlen( aNumber );

    /* the text and its zero qualifier must fit a transaction id */
    if( ( sLength < 1 ) || ( sLength > ZTQ_MAX_XID_NUMBER_LENGTH ) )
    {
        // Nothing is pushed to the error stack here. The flag alone makes ztqCmdParseIt report the
        // command as a syntax error.
        aContext->mError = 1;
        return NULL;
    }

    sXid = (XID *)ztqCmdAllocNode( aContext, sizeof( XID ) );
    if( sXid != NULL )
    {
        sXid->formatID     = 0;
        // An XID keeps both parts back to back in data, and the two lengths are the only thing
        // that separates them. With 123 the global part takes bytes 0 to 2 and the qualifier byte
        // 3.
        sXid->gtrid_length = sLength;
        sXid->bqual_length = 1;
        stlMemmove( sXid->data, aNumber, sLength );
        // This byte is the one-byte qualifier counted by bqual_length, not just a string
        // terminator, so it has to stay even though the node was zeroed. It also explains why data
        // needs room for sLength + 1 bytes.
        sXid->data[sLength] = '\0';
    }

    return sXid;
}

// Leaves the reading of the text to dtlStringToXid, which fills the node in place. The result is
// therefore either a converted id or NULL, never a half-filled one.
XID * ztqXaXidFromString( ztqCmdParseContext * aContext, const stlChar * aString )
{
    XID * sXid;

    sXid = (XID *)ztqCmdAllocNode( aContext, sizeof( XID ) );
    if( sXid != NULL )
    {
        if( dtlStringToXid( aString, sXid, aContext->mErrorStack ) != STL_SUCCESS )
        {
            // The converter gets the same error stack, so whatever it reports lies beneath the
            // syntax error that ztqCmdParseIt pushes later. The node just allocated stays in the
            // region, unused.
            aContext->mError = 1;
            return NULL;
        }
    }

    return sXid;
}

/*
 * Command-tree builders, one per command shape.  Each allocates its node
 * from the context's region; when that fails, or a number does not
 * convert or is out of range, it sets the context's error flag and
 * returns NULL, and the parse stops.
 */

static ztqCmdTree * ztqCmdAllocTree( ztqCmdParseContext * aContext, stlInt32 aSize, stlInt32 aCmdType )
{
    // aSize is the size of the concrete tree, yet the result is handled as a ztqCmdTree. This
    // works only while every tree struct begins with the same members as ztqCmdTree, so mCmdType
    // must keep its place when a struct is changed.
    ztqCmdTree * sTree = (ztqCmdTree *)ztqCmdAllocNode( aContext, aSize );

    if( sTree != NULL )
    {
        sTree->mCmdType = aCmdType;
    }

    return sTree;
}

// For commands without operands, where the command id says everything the handler needs.
static ztqCmdTree * ztqMakeCmdOnlyTree( ztqCmdParseContext * aContext, stlInt32 aCmdType )
{
    return ztqCmdAllocTree( aContext, sizeof( ztqCmdTree ), aCmdType );
}

// Stores where the SQL begins instead of a copy of it. The position has a meaning only together
// with the command text that was parsed, so both must reach the handler unchanged.
static ztqCmdTree * ztqMakeCmdSqlTree( ztqCmdParseContext * aContext, stlInt32 aCmdType, stlInt32 aSqlStartPos )
{
    ztqCmdSqlTree * sTree = (ztqCmdSqlTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdSqlTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mSqlStartPos = aSqlStartPos;
    }

    return (ztqCmdTree *)sTree;
}

/* aName NULL leaves the name empty; a longer name is cut to the field. */
static ztqCmdTree * ztqMakeCmdNameTree( ztqCmdParseContext * aContext, stlInt32 aCmdType, const stlChar * aName )
{
    ztqCmdNameTree * sTree = (ztqCmdNameTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdNameTree ), aCmdType );

    if( ( sTree != NULL ) && ( aName != NULL ) )
    {
        // sizeof gives the capacity only because mName is an array inside the node. If the field
        // became a pointer, this would silently cut names to the size of a pointer.
        stlStrncpy( sTree->mName, aName, sizeof( sTree->mName ) );
    }

    return (ztqCmdTree *)sTree;
}

/* aNumber NULL stands for 0. */
static ztqCmdTree * ztqMakeCmdNumberTree( ztqCmdParseContext * aContext,
                                          stlInt32             aCmdType,
                                          const stlChar      * aNumber )
{
    ztqCmdNumberTree * sTree;
    stlInt64           sNumber = 0;

    // The number is converted before the tree is allocated, so a bad number leaves no unused node.
    // No range is tested here: a size such as 0 or -5 that converts is stored, and ztqSetSize
    // refuses it later.
    if( ( aNumber != NULL ) && ( ztqCmdToInt64( aContext, aNumber, &sNumber ) == STL_FALSE ) )
    {
        return NULL;
    }
    sTree = (ztqCmdNumberTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdNumberTree ), aCmdType );
    if( sTree != NULL )
    {
        sTree->mNumber = sNumber;
    }

    return (ztqCmdTree *)sTree;
}

// The node behind the ON/OFF settings. ztqOnOff in ztqCommand.cpp casts the tree back to this
// struct without a check, so a command id whose handler uses ztqOnOff must be built here.
static ztqCmdTree * ztqMakeCmdOnOffTree( ztqCmdParseContext * aContext, stlInt32 aCmdType, stlBool aOn )
{
    ztqCmdOnOffTree * sTree = (ztqCmdOnOffTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdOnOffTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mOn = aOn;
    }

    return (ztqCmdTree *)sTree;
}

static ztqCmdTree * ztqMakeCmdDescribeTree( ztqCmdParseContext * aContext,
                                            stlInt32             aCmdType,
                                            ztqIdentifier      * aList )
{
    ztqCmdDescTree * sTree = (ztqCmdDescTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdDescTree ), aCmdType );

    if( sTree != NULL )
    {
        // Only the head pointer is kept. The names must live at least as long as the tree, which
        // holds for lists made by ztqMakeIdentifier in the same region.
        sTree->mIdentifierList = aList;
    }

    return (ztqCmdTree *)sTree;
}

// Joins a statement name with the start of the SQL that is to use it. Unlike ztqMakeCmdNameTree it
// does not test aName, so a name must be given; a longer one is cut to the field.
static ztqCmdTree * ztqMakeCmdUseStmtSqlTree( ztqCmdParseContext * aContext,
                                              stlInt32             aCmdType,
                                              const stlChar      * aName,
                                              stlInt32             aSqlStartPos )
{
    ztqCmdUseStmtSqlTree * sTree;

    sTree = (ztqCmdUseStmtSqlTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdUseStmtSqlTree ), aCmdType );
    if( sTree != NULL )
    {
        stlStrncpy( sTree->mName, aName, sizeof( sTree->mName ) );
        sTree->mSqlStartPos = aSqlStartPos;
    }

    return (ztqCmdTree *)sTree;
}

// Shared by the open and close commands, which differ only in their id. aInfo must not be NULL,
// and a text longer than mInfo is cut.
static ztqCmdTree * ztqMakeCmdXaInfoTree( ztqCmdParseContext * aContext,
                                          stlInt32             aCmdType,
                                          const stlChar      * aInfo,
                                          stlInt64             aFlags )
{
    ztqCmdXaInfoTree * sTree = (ztqCmdXaInfoTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdXaInfoTree ), aCmdType );

    if( sTree != NULL )
    {
        stlStrncpy( sTree->mInfo, aInfo, sizeof( sTree->mInfo ) );
        sTree->mFlags = aFlags;
    }

    return (ztqCmdTree *)sTree;
}

// Shared by the XA commands that act on one transaction. aXid is read without a test, so a NULL
// from ztqXaXidFromNumber or ztqXaXidFromString must not be passed on.
static ztqCmdTree * ztqMakeCmdXaXidTree( ztqCmdParseContext * aContext,
                                         stlInt32             aCmdType,
                                         const XID          * aXid,
                                         stlInt64             aFlags )
{
    ztqCmdXaXidTree * sTree = (ztqCmdXaXidTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdXaXidTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mFlags = aFlags;
        // The whole id is copied into the tree, so the tree does not depend on aXid afterwards.
        stlMemmove( &sTree->mXid, aXid, sizeof( XID ) );
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdExecSqlTree( ztqCmdParseContext * aContext, stlInt32 aSqlStartPos )
{
    return ztqMakeCmdSqlTree( aContext, ZTQ_CMD_TYPE_EXEC_SQL, aSqlStartPos );
}

ztqCmdTree * ztqMakeCmdPrepareSqlTree( ztqCmdParseContext * aContext, stlInt32 aSqlStartPos )
{
    return ztqMakeCmdSqlTree( aContext, ZTQ_CMD_TYPE_PREPARE_SQL, aSqlStartPos );
}

// Keeps only the name of the host variable, not any SQL text, so the tree has no start position.
ztqCmdTree * ztqMakeCmdDynamicSqlTree( ztqCmdParseContext * aContext, const stlChar * aHostVarName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_DYNAMIC_SQL, aHostVarName );
}

ztqCmdTree * ztqMakeCmdExecPreparedTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_EXEC_PREPARED );
}

// A missing number is stored as 0, exactly as a written 0 is, so the handler cannot tell the two
// apart.
ztqCmdTree * ztqMakeCmdExecHistoryTree( ztqCmdParseContext * aContext, const stlChar * aNumber )
{
    return ztqMakeCmdNumberTree( aContext, ZTQ_CMD_TYPE_EXEC_HISTORY, aNumber );
}

ztqCmdTree * ztqMakeCmdExecAssignTree( ztqCmdParseContext * aContext,
                                       stlChar            * aHostVarName,
                                       stlInt32             aExprStartPos )
{
    ztqCmdAssignTree * sTree;

    sTree = (ztqCmdAssignTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdAssignTree ), ZTQ_CMD_TYPE_EXEC_ASSIGN );
    if( sTree != NULL )
    {
        // The pointer itself is stored, not a copy as in ztqMakeCmdNameTree. The text must outlive
        // the tree; one made by ztqCmdCopyText in the same region does. The name is therefore not
        // cut to a field size.
        sTree->mName         = aHostVarName;
        sTree->mExprStartPos = aExprStartPos;
    }

    return (ztqCmdTree *)sTree;
}

// Defines a function with external linkage whose name fixes the command id, so a caller passes
// only the value and cannot pair it with the wrong id.
#define ZTQ_ON_OFF_TREE_BUILDER( aName, aCmdType )                          \
    ztqCmdTree * aName( ztqCmdParseContext * aContext, stlBool aOn )        \
    {                                                                       \
        return ztqMakeCmdOnOffTree( aContext, aCmdType, aOn );              \
    }

// The number arrives as the token's text. The conversion, and the error flag when it fails, are
// thus handled in one place, ztqMakeCmdNumberTree.
#define ZTQ_NUMBER_TREE_BUILDER( aName, aCmdType )                                  \
    ztqCmdTree * aName( ztqCmdParseContext * aContext, const stlChar * aNumber )    \
    {                                                                               \
        return ztqMakeCmdNumberTree( aContext, aCmdType, aNumber );                 \
    }

// The macro chosen for an id must match its handler. ztqSetFlag reads the tree as an ON/OFF tree
// and ztqSetSize as a number tree, both by a plain cast, so a line moved to the other macro would
// still compile but be read through the wrong struct.
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetCallstackTree,    ZTQ_CMD_TYPE_SET_CALLSTACK )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetVerticalTree,     ZTQ_CMD_TYPE_SET_VERTICAL )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetTimeTree,         ZTQ_CMD_TYPE_SET_TIME )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetTimingTree,       ZTQ_CMD_TYPE_SET_TIMING )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetVerboseTree,      ZTQ_CMD_TYPE_SET_VERBOSE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetLinesizeTree,     ZTQ_CMD_TYPE_SET_LINESIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetPagesizeTree,     ZTQ_CMD_TYPE_SET_PAGESIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetColsizeTree,      ZTQ_CMD_TYPE_SET_COLSIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetNumsizeTree,      ZTQ_CMD_TYPE_SET_NUMSIZE )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetDdlsizeTree,      ZTQ_CMD_TYPE_SET_DDLSIZE )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetAutocommitTree,   ZTQ_CMD_TYPE_SET_AUTOCOMMIT )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetResultTree,       ZTQ_CMD_TYPE_SET_RESULT )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetServerOutputTree, ZTQ_CMD_TYPE_SET_SERVEROUTPUT )
ZTQ_NUMBER_TREE_BUILDER( ztqMakeCmdSetHistoryTree,      ZTQ_CMD_TYPE_SET_HISTORY )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetColorTree,        ZTQ_CMD_TYPE_SET_COLOR )
ZTQ_ON_OFF_TREE_BUILDER( ztqMakeCmdSetErrorTree,        ZTQ_CMD_TYPE_SET_ERROR )

ztqCmdTree * ztqMakeCmdSetAutotraceTree( ztqCmdParseContext * aContext, stlInt32 aMode )
{
    ztqCmdAutotraceTree * sTree;

    sTree = (ztqCmdAutotraceTree *)ztqCmdAllocTree( aContext,
                                                    sizeof( ztqCmdAutotraceTree ),
                                                    ZTQ_CMD_TYPE_SET_AUTOTRACE );
    if( sTree != NULL )
    {
        // The mode is 32 bits wide here, but ztqCmdSetAutotrace narrows it to 16 bits, so its
        // values must fit the smaller type.
        sTree->mMode     = aMode;
        sTree->mReserved = 0;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdQuitTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_QUIT );
}

ztqCmdTree * ztqMakeCmdHelpTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_HELP );
}

// A NULL name is allowed and gives an empty mName, which the handler can test.
ztqCmdTree * ztqMakeCmdPrintTree( ztqCmdParseContext * aContext, const stlChar * aHostVarName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_PRINT, aHostVarName );
}

// Builds the same node as ztqMakeCmdIdescTree. Only the id differs, and through the command table
// it selects ztqCmdDesc rather than ztqCmdIdesc.
ztqCmdTree * ztqMakeCmdDescTree( ztqCmdParseContext * aContext, ztqIdentifier * aList )
{
    return ztqMakeCmdDescribeTree( aContext, ZTQ_CMD_TYPE_DESC, aList );
}

ztqCmdTree * ztqMakeCmdIdescTree( ztqCmdParseContext * aContext, ztqIdentifier * aList )
{
    return ztqMakeCmdDescribeTree( aContext, ZTQ_CMD_TYPE_IDESC, aList );
}

// Mixes two kinds of ownership: the variable's name is copied into the node and cut to its field,
// while the type stays a separate node that the tree only points to.
ztqCmdTree * ztqMakeCmdDeclareVarTree( ztqCmdParseContext * aContext,
                                       const stlChar      * aHostVarName,
                                       ztqHostVarType     * aType )
{
    ztqCmdVarTree * sTree = (ztqCmdVarTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdVarTree ), ZTQ_CMD_TYPE_VAR );

    if( sTree != NULL )
    {
        stlStrncpy( sTree->mName, aHostVarName, sizeof( sTree->mName ) );
        // aType comes from ztqMakeVarType or ztqMakeIntegerVarType and is stored without a test
        // for NULL, so a failed type must stop the parse before this builder is reached.
        sTree->mDataType = aType;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdImportTree( ztqCmdParseContext * aContext, const stlChar * aFileName )
{
    ztqCmdImportTree * sTree;

    sTree = (ztqCmdImportTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdImportTree ), ZTQ_CMD_TYPE_IMPORT );
    if( sTree != NULL )
    {
        // The file name is copied into the node, unlike in the edit and spool trees. ztqCmdImport
        // opens the file under this stored name, so a name longer than the field is opened in its
        // cut form.
        stlStrncpy( sTree->mFileName, aFileName, sizeof( sTree->mFileName ) );
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdPrintHistoryTree( ztqCmdParseContext * aContext )
{
    return ztqMakeCmdOnlyTree( aContext, ZTQ_CMD_TYPE_PRINT_HISTORY );
}

// Carries the mode next to the SQL position, so one command id serves every mode. The mode is
// stored as given, without a check.
ztqCmdTree * ztqMakeCmdExplainPlanTree( ztqCmdParseContext * aContext, stlInt16 aMode, stlInt32 aSqlStartPos )
{
    ztqCmdExplainTree * sTree;

    sTree = (ztqCmdExplainTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdExplainTree ), ZTQ_CMD_TYPE_EXPLAIN_PLAN );
    if( sTree != NULL )
    {
        sTree->mMode        = aMode;
        sTree->mSqlStartPos = aSqlStartPos;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdAllocStmtTree( ztqCmdParseContext * aContext, const stlChar * aStmtName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_ALLOC_STMT, aStmtName );
}

ztqCmdTree * ztqMakeCmdFreeStmtTree( ztqCmdParseContext * aContext, const stlChar * aStmtName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_FREE_STMT, aStmtName );
}

// Has the same operands as ztqMakeCmdUseStmtPrepareSqlTree; the id alone tells the handler's side
// whether the SQL is to be executed or only prepared.
ztqCmdTree * ztqMakeCmdUseStmtExecSqlTree( ztqCmdParseContext * aContext,
                                           const stlChar      * aStmtName,
                                           stlInt32             aSqlStartPos )
{
    return ztqMakeCmdUseStmtSqlTree( aContext, ZTQ_CMD_TYPE_USE_STMT_EXEC_SQL, aStmtName, aSqlStartPos );
}

ztqCmdTree * ztqMakeCmdUseStmtPrepareSqlTree( ztqCmdParseContext * aContext,
                                              const stlChar      * aStmtName,
                                              stlInt32             aSqlStartPos )
{
    return ztqMakeCmdUseStmtSqlTree( aContext, ZTQ_CMD_TYPE_USE_STMT_PREPARE_SQL, aStmtName, aSqlStartPos );
}

// Needs no SQL position, so the plain name tree is enough.
ztqCmdTree * ztqMakeCmdUseStmtExecPreparedTree( ztqCmdParseContext * aContext, const stlChar * aStmtName )
{
    return ztqMakeCmdNameTree( aContext, ZTQ_CMD_TYPE_USE_STMT_EXEC_PREPARED, aStmtName );
}

ztqCmdTree * ztqMakeCmdStartupTree( ztqCmdParseContext * aContext,
                                    stlInt32             aPhase,
                                    stlInt32             aOpenScope,
                                    stlInt32             aTarget )
{
    ztqCmdStartupTree * sTree;

    sTree = (ztqCmdStartupTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdStartupTree ), ZTQ_CMD_TYPE_STARTUP );
    if( sTree != NULL )
    {
        // The three codes are stored as they come. Whether they make sense together is not decided
        // here.
        sTree->mPhase     = aPhase;
        sTree->mOpenScope = aOpenScope;
        sTree->mTarget    = aTarget;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdShutdownTree( ztqCmdParseContext * aContext, stlInt32 aMode, stlInt32 aTarget )
{
    ztqCmdShutdownTree * sTree;

    sTree = (ztqCmdShutdownTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdShutdownTree ), ZTQ_CMD_TYPE_SHUTDOWN );
    if( sTree != NULL )
    {
        sTree->mMode   = aMode;
        sTree->mTarget = aTarget;
    }

    return (ztqCmdTree *)sTree;
}

/* A NULL user, password or new password stays empty. */
ztqCmdTree * ztqMakeCmdConnectTree( ztqCmdParseContext * aContext,
                                    const stlChar      * aUserName,
                                    const stlChar      * aPassword,
                                    const stlChar      * aNewPassword,
                                    stlInt32             aConnectMode )
{
    ztqCmdConnectTree * sTree;

    sTree = (ztqCmdConnectTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdConnectTree ), ZTQ_CMD_TYPE_CONNECT );
    if( sTree != NULL )
    {
        // Each text is tested by itself, so a user name without a password is accepted. In the
        // tree a NULL and an empty string look the same; texts longer than their field are cut.
        if( aUserName != NULL )
        {
            stlStrncpy( sTree->mUserName, aUserName, sizeof( sTree->mUserName ) );
        }
        if( aPassword != NULL )
        {
            stlStrncpy( sTree->mPassword, aPassword, sizeof( sTree->mPassword ) );
        }
        if( aNewPassword != NULL )
        {
            stlStrncpy( sTree->mNewPassword, aNewPassword, sizeof( sTree->mNewPassword ) );
        }
        // Set whether or not any of the texts was given, so a handler can rely on it even for a
        // connect without a user name.
        sTree->mConnectMode = aConnectMode;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdXaOpenTree( ztqCmdParseContext * aContext, const stlChar * aInfo, stlInt64 aFlags )
{
    return ztqMakeCmdXaInfoTree( aContext, ZTQ_CMD_TYPE_XA_OPEN, aInfo, aFlags );
}

ztqCmdTree * ztqMakeCmdXaCloseTree( ztqCmdParseContext * aContext, const stlChar * aInfo, stlInt64 aFlags )
{
    return ztqMakeCmdXaInfoTree( aContext, ZTQ_CMD_TYPE_XA_CLOSE, aInfo, aFlags );
}

// One body for all commands on a transaction id, since they take the same operands. The const
// pointer is enough because ztqMakeCmdXaXidTree copies the id.
#define ZTQ_XA_XID_TREE_BUILDER( aName, aCmdType )                                          \
    ztqCmdTree * aName( ztqCmdParseContext * aContext, const XID * aXid, stlInt64 aFlags )  \
    {                                                                                       \
        return ztqMakeCmdXaXidTree( aContext, aCmdType, aXid, aFlags );                     \
    }

ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaStartTree,    ZTQ_CMD_TYPE_XA_START )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaEndTree,      ZTQ_CMD_TYPE_XA_END )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaCommitTree,   ZTQ_CMD_TYPE_XA_COMMIT )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaRollbackTree, ZTQ_CMD_TYPE_XA_ROLLBACK )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaPrepareTree,  ZTQ_CMD_TYPE_XA_PREPARE )
ZTQ_XA_XID_TREE_BUILDER( ztqMakeCmdXaForgetTree,   ZTQ_CMD_TYPE_XA_FORGET )

/* The count bounds what the handler asks for; it takes room only for what comes back. */
ztqCmdTree * ztqMakeCmdXaRecoverTree( ztqCmdParseContext * aContext, const stlChar * aCount, stlInt64 aFlags )
{
    ztqCmdXaRecoverTree * sTree;
    stlInt64              sCount = 0;

    // The count is required here, unlike in the number and edit trees: aCount goes to the
    // converter without a NULL test.
    if( ztqCmdToInt64( aContext, aCount, &sCount ) == STL_FALSE )
    {
        return NULL;
    }
    // The upper limit keeps the count times the size of an XID within a 32-bit integer. Where long
    // has 8 bytes, the standard XID takes 3 * 8 + 128 = 152 bytes, so the largest count is
    // 2147483647 / 152 = 14128181.
    if( ( sCount < 1 ) || ( sCount > (stlInt64)( STL_INT32_MAX / sizeof( XID ) ) ) )
    {
        /* said beneath the syntax error, which has nothing to point at */
        stlPushError( STL_ERROR_LEVEL_ABORT, ZTQ_ERRCODE_INVALID_XA_RECOVER_COUNT, NULL, aContext->mErrorStack,
                      1, (stlInt32)( STL_INT32_MAX / sizeof( XID ) ) );
        aContext->mError = 1;
        return NULL;
    }

    sTree = (ztqCmdXaRecoverTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdXaRecoverTree ), ZTQ_CMD_TYPE_XA_RECOVER );
    if( sTree == NULL )
    {
        return NULL;
    }
    sTree->mFlags = aFlags;
    sTree->mCount = sCount;

    return (ztqCmdTree *)sTree;
}

// The caller passes the command id, so all DDL printing commands share this builder. The name list
// is stored by pointer and aDDLKind as given; neither is checked against the id.
ztqCmdTree * ztqMakeCmdDDLTree( ztqCmdParseContext * aContext,
                                stlInt32             aCmdType,
                                ztqIdentifier      * aList,
                                stlInt32             aDDLKind )
{
    ztqCmdDDLTree * sTree = (ztqCmdDDLTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdDDLTree ), aCmdType );

    if( sTree != NULL )
    {
        sTree->mIdentifierList = aList;
        sTree->mDDLKind        = aDDLKind;
    }

    return (ztqCmdTree *)sTree;
}

/* aNumber NULL stands for 0. */
ztqCmdTree * ztqMakeCmdEditTree( ztqCmdParseContext * aContext, stlChar * aFileName, const stlChar * aNumber )
{
    ztqCmdEditTree * sTree;
    stlInt64         sNumber = 0;

    if( ( aNumber != NULL ) && ( ztqCmdToInt64( aContext, aNumber, &sNumber ) == STL_FALSE ) )
    {
        return NULL;
    }
    sTree = (ztqCmdEditTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdEditTree ), ZTQ_CMD_TYPE_EDIT );
    if( sTree != NULL )
    {
        // Only the pointer is stored, so the file name must live as long as the tree. With neither
        // operand given the tree holds NULL and 0.
        sTree->mFileName   = aFileName;
        sTree->mHistoryNum = sNumber;
    }

    return (ztqCmdTree *)sTree;
}

ztqCmdTree * ztqMakeCmdSpoolTree( ztqCmdParseContext * aContext, stlChar * aFileName, stlInt32 aSpoolMode )
{
    ztqCmdSpoolTree * sTree;

    sTree = (ztqCmdSpoolTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdSpoolTree ), ZTQ_CMD_TYPE_SPOOL );
    if( sTree != NULL )
    {
        // The name is not copied. ztqCmdSpool hands this pointer and the mode straight to
        // ztqSpoolCommand, so the text must still be there when the command runs.
        sTree->mFileName  = aFileName;
        sTree->mSpoolMode = aSpoolMode;
    }

    return (ztqCmdTree *)sTree;
}

/* aCommand points into the command text, or is NULL for an interactive shell. */
ztqCmdTree * ztqMakeCmdHostTree( ztqCmdParseContext * aContext, stlChar * aCommand )
{
    ztqCmdHostTree * sTree;

    sTree = (ztqCmdHostTree *)ztqCmdAllocTree( aContext, sizeof( ztqCmdHostTree ), ZTQ_CMD_TYPE_HOST );
    if( sTree != NULL )
    {
        // ztqRunShellCommand later puts this pointer into the shell's argument list, so the
        // command text must stay unchanged until the command has run.
        sTree->mCommand = aCommand;
    }

    return (ztqCmdTree *)sTree;
}

// Stores the parts of a type without checking them against each other. mRangeType is not set here
// and stays 0 from the zero fill; ztqMakeIntegerVarType adds it.
ztqHostVarType * ztqMakeVarType( ztqCmdParseContext * aContext,
                                 stlInt32             aDataType,
                                 stlInt32             aPrecision,
                                 stlInt32             aScale,
                                 stlInt32             aUnit )
{
    ztqHostVarType * sType;

    sType = (ztqHostVarType *)ztqCmdAllocNode( aContext, sizeof( ztqHostVarType ) );
    if( sType != NULL )
    {
        sType->mDataType         = aDataType;
        sType->mPrecision        = aPrecision;
        sType->mScale            = aScale;
        sType->mStringLengthUnit = aUnit;
    }

    return sType;
}

ztqHostVarType * ztqMakeIntegerVarType( ztqCmdParseContext * aContext,
                                        stlInt32             aDataType,
                                        stlInt32             aPrecision,
                                        stlInt32             aRangeType )
{
    // An integer has neither a scale nor a length unit, so both are passed as 0. The range type is
    // kept apart from aDataType, so the type that stores a value and the range it must keep can
    // differ.
    ztqHostVarType * sType = ztqMakeVarType( aContext, aDataType, aPrecision, 0, 0 );

    if( sType != NULL )
    {
        sType->mRangeType = aRangeType;
    }

    return sType;
}

/* Parses one command into a tree in aAllocator; a syntax error goes to the stack with its caret text. */
stlStatus ztqCmdParseIt( stlChar        * aCmdStr,
                         stlRegionMem   * aAllocator,
                         ztqCmdTree    ** aCmdTree,
                         stlErrorStack  * aErrorStack )
{
    // Both objects live on the stack and point to each other, so neither may be used after the
    // return. The tree survives because its nodes lie in aAllocator.
    ztqCmdParseContext sContext;
    ztqCmdScanner      sScanner;

    sContext.mScanner      = &sScanner;
    sContext.mAllocator    = aAllocator;
    sContext.mErrorStack   = aErrorStack;
    // Nothing in the builders ever clears this flag, so one failure anywhere marks the whole
    // command. It has to start at 0 for each command.
    sContext.mError        = 0;
    sContext.mErrorMsg     = NULL;
    sContext.mBuffer       = aCmdStr;
    // Offsets into the buffer count from 0, while the line and column below count from 1.
    sContext.mPosition     = 0;
    sContext.mLength       = (stlInt32)stlStrlen( aCmdStr );
    sContext.mLineNo       = 1;
    sContext.mColumn       = 1;
    sContext.mTokenLength  = 0;
    sContext.mEndOffset    = 0;
    sContext.mAssignOffset = 0;
    sContext.mParseTree    = NULL;

    sScanner.mContext     = &sContext;
    sScanner.mCurrentLine = 1;

    // The parser's own result is dropped because the test below covers more: mError also records
    // failures of the builders and of the text copies.
    STL_IGNORE( ztqCmdparse( &sContext, &sScanner ) );

    // Both conditions are needed: the flag can be set although a tree exists, and a parse can end
    // without a tree. The caller's pointer is written only when both hold, so a failure leaves it
    // untouched.
    STL_TRY_THROW( ( sContext.mError == 0 ) && ( sContext.mParseTree != NULL ), RAMP_ERR_SYNTAX );

    *aCmdTree = sContext.mParseTree;

    return STL_SUCCESS;

    STL_CATCH( RAMP_ERR_SYNTAX )
    {
        stlPushError( STL_ERROR_LEVEL_ABORT,
                      ZTQ_ERRCODE_SYNTAX,
                      sContext.mErrorMsg,
                      aErrorStack );
    }

    STL_FINISH;

    return STL_FAILURE;
}
