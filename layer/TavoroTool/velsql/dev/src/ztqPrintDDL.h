/*
 * ztqPrintDDL.h: the \ddl_ commands: DDL scripts of single objects and of the
 * whole database.
 */
#ifndef _ZTQ_PRINT_DDL_H_
#define _ZTQ_PRINT_DDL_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqDictionary.h>

ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintClusterDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintDatabaseDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSpaceDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProfileDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintAuthDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSchemaDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintPublicSynonymDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintTableDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintViewDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSequenceDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintIndexDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintConstraintDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintSynonymDDL );
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProcedureDDL );

/*
 * The statement buffer: one statement at a time, written from its first
 * byte by the authorization line and grown by appending at mLength, so a
 * clause costs its own length and not the statement's.
 */
typedef struct ztqDdlBuffer
{
    stlChar  * mText;       /* mSize bytes of the command's region */
    stlInt64   mSize;       /* DDLSIZE when the command began */
    stlInt64   mLength;     /* bytes held, at most mSize - 1 (a cut statement) */
    /*
     * A pass that left a table out carries on; the command ends with the
     * error of the first table left out, kept here until then.
     */
    stlBool      mLeftOut;
    stlErrorData mLeftOutError;
} ztqDdlBuffer;

stlStatus ztqAllocDdlBuffer( ztqDdlBuffer * aBuffer, stlRegionMem * aAllocator, stlErrorStack * aErrorStack );
/* Ends a command that ran its printers: the error of the first table a pass left out, if any. */
stlStatus ztqFinishDdlCommand( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack );
/* Starts a statement with the authorization line of aOwner (doubled already), or of SYS when it is NULL. */
void      ztqDdlStart( ztqDdlBuffer * aBuffer, const stlChar * aOwner );
/* Appends a clause; text beyond DDLSIZE - 1 bytes is cut, and the finisher then refuses it. */
void      ztqDdlAppend( ztqDdlBuffer * aBuffer, const stlChar * aFormat, ... ) STL_PRINTF_FORMAT( 2, 3 );

stlStatus ztqFinishPrintDDL( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack );
stlStatus ztqFinishPrintDDL4Procedure( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack );
stlStatus ztqFinishPrintComment( ztqDdlBuffer * aBuffer, stlErrorStack * aErrorStack );

/*
 * The rule for a row whose fetch was SQL_SUCCESS_WITH_INFO when it holds a
 * long text: 40052 when the text's length reached DDLSIZE; failure
 * without an error of its own otherwise.
 */
stlStatus ztqDdlLongTextCut( SQLLEN aIndicator, stlErrorStack * aErrorStack );

/*
 * The part of a name as the dictionary holds it: the quotes of a quoted part
 * stripped and its doubled quotes made single; 40051 for one longer than
 * ZTQ_DICT_NAME_MAX bytes.
 */
stlStatus ztqGetNamePart( const ztqIdentifier * aPart,
                          stlChar             * aName,
                          stlErrorStack       * aErrorStack );

/* [schema.]name split into its two parts; aQualified tells whether a schema was given. */
stlStatus ztqGetQualifiedName( const ztqIdentifier * aList,
                               stlChar             * aSchema,
                               stlChar             * aName,
                               stlBool             * aQualified,
                               stlErrorStack       * aErrorStack );

/*
 * Object lookups by [schema.]name: a qualified name in its schema, an
 * unqualified one along the user's and then PUBLIC's schema path; 40051
 * when nothing is found.
 */
stlStatus ztqGetTableID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                         stlErrorStack * aErrorStack );
stlStatus ztqGetIndexID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                         stlErrorStack * aErrorStack );
stlStatus ztqGetConstraintID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                              stlErrorStack * aErrorStack );
stlStatus ztqGetViewID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                        stlErrorStack * aErrorStack );
stlStatus ztqGetSequenceID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                            stlErrorStack * aErrorStack );
stlStatus ztqGetSynonymID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                           stlErrorStack * aErrorStack );
stlStatus ztqGetProcedureID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                             stlErrorStack * aErrorStack );

/* The derived table (SCHEMA_ID, SEARCH_ORDER) of the schema-path search, for queries of other modules. */
extern const stlChar gZtqSchemaPathQuery[];

/* Reads the one row that describes an object: 40051 when no row, or a row with a warning, came. */
stlStatus ztqFetchDdlRow( const stlChar       * aQuery,
                          const ztqDictColumn * aColumns,
                          stlInt32              aColumnCount,
                          stlRegionMem        * aAllocator,
                          stlErrorStack       * aErrorStack );

/*
 * Reads the one row of an object whose long texts are bound into buffers of
 * DDLSIZE bytes, their indicators at aLongIndicators[0 .. aLongCount - 1]:
 * 40051 when no row came, and a cut value fails as ztqDdlLongTextCut says.
 */
stlStatus ztqFetchDdlLongRow( const stlChar       * aQuery,
                              const ztqDictColumn * aColumns,
                              stlInt32              aColumnCount,
                              const SQLLEN        * aLongIndicators,
                              stlInt32              aLongCount,
                              stlRegionMem        * aAllocator,
                              stlErrorStack       * aErrorStack );

/*
 * A text fetched whole: aSize bytes bound (DDLSIZE), twice that taken so
 * that its quotes can be doubled in place.
 */
stlStatus ztqAllocDdlText( stlRegionMem * aAllocator, stlChar ** aText, stlErrorStack * aErrorStack );

/*
 * Names read for a statement: each bound as text into its field of
 * ZTQ_DICT_QUOTED_NAME_SIZE bytes (at most 127 bytes read), then doubled
 * in place after the fetch so that it stands between double quotes.
 */
void ztqBindDdlNames( stlChar * const * aNames, stlInt32 aCount, ztqDictColumn * aColumns, SQLLEN * aIndicators );
void ztqDoubleDdlNames( stlChar * const * aNames, stlInt32 aCount );

/* Statement printers: (object id, statement buffer, region, error stack). */
#define ZTQ_DECLARE_DDL_PRINTER( aName )                    \
    stlStatus aName( stlInt64        aId,                   \
                     ztqDdlBuffer  * aBuffer,               \
                     stlRegionMem  * aAllocator,            \
                     stlErrorStack * aErrorStack )

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateTable );
/*
 * CREATE TABLE in a pass over many tables: a table with a column type
 * CREATE TABLE cannot spell is named in a comment line in place of its
 * statement, and its error is kept for the end of the command.
 */
ZTQ_DECLARE_DDL_PRINTER( ztqPrintPassCreateTable );
/* Appends a column's type as CREATE TABLE spells it; a type it cannot spell fails naming the column and the type. */
stlStatus ztqAppendColumnType( ztqDdlBuffer  * aBuffer,
                               const stlChar * aColumnName,
                               stlInt64        aTypeId,
                               stlInt64        aLengthUnit,
                               stlInt64        aLength,
                               stlInt64        aPrecision,
                               stlInt64        aScale,
                               stlInt64        aFraction,
                               stlInt64        aIntervalKind,
                               stlInt64        aLeading,
                               stlErrorStack * aErrorStack );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintAddConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintNotNullConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintUniquePrimaryConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableConstraint );
/*
 * A comment line for every constraint no printer writes (FOREIGN KEY,
 * CHECK) among those of TABLE_CONSTRAINTS TCON that aCondition selects, in
 * table order, so that a script never hides what it left out.
 */
stlStatus ztqPrintSkippedConstraints( const stlChar * aCondition,
                                      stlRegionMem  * aAllocator,
                                      stlErrorStack * aErrorStack );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableIdentity );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableSupplemental );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableGlobalSeconaryIndex );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateIndex );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentIndex );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintTableCreateIndex );

/*
 * The physical clauses of an index (a constraint's, a global secondary
 * one's or its own): PCTFREE, INITRANS, MAXTRANS, STORAGE, LOGGING and
 * TABLESPACE.  A query selects them with ZTQ_DDL_INDEX_PHYSICAL_COLUMNS
 * from a derived table PHY (the member-wide MAX values) joined with SPC
 * (TABLESPACES) and XSPC (X$TABLESPACE) of the index's tablespace.
 */
#define ZTQ_DDL_INDEX_PHYSICAL_COLUMNS                                                          \
    "PHY.PCTFREE, PHY.INITRANS, PHY.MAXTRANS, PHY.INITIAL_EXTENTS * XSPC.EXTSIZE, "             \
    "PHY.NEXT_EXTENTS * XSPC.EXTSIZE, PHY.MIN_EXTENTS * XSPC.EXTSIZE, "                         \
    "PHY.MAX_EXTENTS * XSPC.EXTSIZE, "                                                          \
    "CAST( CASE WHEN PHY.IS_LOGGING = TRUE THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) ), "  \
    "SPC.TABLESPACE_NAME"
#define ZTQ_DDL_INDEX_PHYSICAL_COUNT  9

/* The member-wide physical values of every index, by index schema name and index name. */
#define ZTQ_DDL_INDEX_PHYSICAL_TABLE                                                            \
    "( SELECT GSCH.SCHEMA_NAME, GIDX.INDEX_NAME, MAX( XIH.PCTFREE ) AS PCTFREE, "               \
    "MAX( XIH.INITRANS ) AS INITRANS, MAX( XIH.MAXTRANS ) AS MAXTRANS, "                        \
    "MAX( XIH.IS_LOGGING ) AS IS_LOGGING, MAX( XSEG.INITIAL_EXTENTS ) AS INITIAL_EXTENTS, "     \
    "MAX( XSEG.NEXT_EXTENTS ) AS NEXT_EXTENTS, MAX( XSEG.MIN_EXTENTS ) AS MIN_EXTENTS, "         \
    "MAX( XSEG.MAX_EXTENTS ) AS MAX_EXTENTS "                                                   \
    "FROM DEFINITION_SCHEMA.SCHEMATA@GLOBAL[IGNORE_INACTIVE_MEMBER] GSCH "                      \
    "JOIN DEFINITION_SCHEMA.INDEXES@GLOBAL[IGNORE_INACTIVE_MEMBER] GIDX "                       \
    "ON GIDX.CLUSTER_MEMBER_ID = GSCH.CLUSTER_MEMBER_ID AND GIDX.SCHEMA_ID = GSCH.SCHEMA_ID "   \
    "JOIN FIXED_TABLE_SCHEMA.X$INDEX_HEADER@GLOBAL[IGNORE_INACTIVE_MEMBER] XIH "                \
    "ON XIH.CLUSTER_MEMBER_ID = GIDX.CLUSTER_MEMBER_ID AND XIH.PHYSICAL_ID = GIDX.PHYSICAL_ID "  \
    "JOIN FIXED_TABLE_SCHEMA.X$SEGMENT@GLOBAL[IGNORE_INACTIVE_MEMBER] XSEG "                    \
    "ON XSEG.CLUSTER_MEMBER_ID = GIDX.CLUSTER_MEMBER_ID AND XSEG.PHYSICAL_ID = GIDX.PHYSICAL_ID " \
    "GROUP BY GSCH.SCHEMA_NAME, GIDX.INDEX_NAME ) PHY"

typedef struct ztqDdlIndexPhysical
{
    stlInt64  mPctFree;
    stlInt64  mIniTrans;
    stlInt64  mMaxTrans;
    stlInt64  mInitial;
    stlInt64  mNext;
    stlInt64  mMinSize;
    stlInt64  mMaxSize;
    stlChar   mLogging[ZTQ_DICT_NAME_SIZE];
    stlChar   mTablespace[ZTQ_DICT_QUOTED_NAME_SIZE];
    SQLLEN    mIndicators[ZTQ_DDL_INDEX_PHYSICAL_COUNT];
} ztqDdlIndexPhysical;

/* Fills aColumns[0..8] with the bindings of ZTQ_DDL_INDEX_PHYSICAL_COLUMNS. */
void      ztqBindIndexPhysical( ztqDdlIndexPhysical * aPhysical, ztqDictColumn * aColumns );
void      ztqDdlAppendIndexPhysical( ztqDdlBuffer * aBuffer, ztqDdlIndexPhysical * aPhysical );
/* Appends the parenthesised key column list of an index. */
stlStatus ztqDdlAppendIndexKeys( ztqDdlBuffer  * aBuffer,
                                 stlInt64        aIndexId,
                                 stlRegionMem  * aAllocator,
                                 stlErrorStack * aErrorStack );

/*
 * A COMMENT statement of an object: the query selects the owner, the
 * schema, the name and COMMENTS by the id; aOnWhat is "CONSTRAINT" or
 * "INDEX" and the like.  The comment is fetched whole, so only DDLSIZE
 * bounds it.
 */
stlStatus ztqPrintCommentOn( const stlChar * aQuery,
                             const stlChar * aOnWhat,
                             ztqDdlBuffer  * aBuffer,
                             stlRegionMem  * aAllocator,
                             stlErrorStack * aErrorStack );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateProcedure );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintProcedureRecompile );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentProcedure );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSynonym );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSequence );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintRestartSequence );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentSequence );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateView );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintViewRecompile );
/* COMMENT ON TABLE of a base table or a view, then COMMENT ON COLUMN per commented column. */
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentRelation );

/*
 * The column list of a view inside its stored VIEW_COLUMNS text: what lies
 * between the first "(" and the first ")" outside double-quoted names.
 * False when the text holds no such pair.
 */
stlBool ztqFindViewColumnList( const stlChar * aText, const stlChar ** aStart, stlInt32 * aLength );

/* Section printers of the whole database: (statement buffer, region, error stack). */
#define ZTQ_DECLARE_DDL_SECTION( aName )                    \
    stlStatus aName( ztqDdlBuffer  * aBuffer,               \
                     stlRegionMem  * aAllocator,            \
                     stlErrorStack * aErrorStack )

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreatePublicSynonym );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllPublicSynonymDDL );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSchema );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentSchema );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateSchema );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSchemaDDL );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateUser );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentAuth );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintAlterUserSchemaPath );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllUserDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllUserSchemaPathDDL );

/* The environment variable that sets the password CREATE USER is printed with, and its default. */
#define ZTQ_DDL_PASSWORD_ENV      "VELSQL_DDL_PASSWORD"
#define ZTQ_DDL_PASSWORD_DEFAULT  "MOSSGARDEN"

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateProfile );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentProfile );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllProfileDDL );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateSpace );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintAlterSpace );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentSpace );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSpaceDDL );

ZTQ_DECLARE_DDL_SECTION( ztqPrintCommentDB );

ZTQ_DECLARE_DDL_SECTION( ztqPrintClusterDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintCommentAllClusterGroup );
ZTQ_DECLARE_DDL_SECTION( ztqPrintCommentAllClusterMember );

/* What the query of ztqPrintCommentOnGlobal selects before COMMENTS. */
#define ZTQ_DDL_COMMENT_UNNAMED  0   /* nothing: the database */
#define ZTQ_DDL_COMMENT_NAMED    1   /* the object's name; the statement runs under SYS */
#define ZTQ_DDL_COMMENT_OWNED    2   /* the owner's name, then the object's; it runs under the owner */

/*
 * A COMMENT statement of a database-level object ("SCHEMA", "PROFILE",
 * "DATABASE" ...), one row by id; the comment is fetched whole, so only
 * DDLSIZE bounds it.
 */
stlStatus ztqPrintCommentOnGlobal( const stlChar * aQuery,
                                   stlInt32        aNamed,
                                   const stlChar * aOnWhat,
                                   ztqDdlBuffer  * aBuffer,
                                   stlRegionMem  * aAllocator,
                                   stlErrorStack * aErrorStack );

/* The same for every row of aQuery (name, COMMENTS) that holds a comment. */
stlStatus ztqPrintEachCommentOnGlobal( const stlChar * aQuery,
                                       const stlChar * aOnWhat,
                                       ztqDdlBuffer  * aBuffer,
                                       stlRegionMem  * aAllocator,
                                       stlErrorStack * aErrorStack );

/* Scope iterators: every object of a schema, of an owner or in a tablespace. */
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateTable );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateTable );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSpaceCreateTable );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSpaceConstraint );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateIndex );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateIndex );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSpaceCreateIndex );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateView );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateView );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateSequence );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateSequence );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateSynonym );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateSynonym );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateProcedure );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateProcedure );

/* Lookups of database-level objects by a one-part name: 40051 when nothing is found. */
stlStatus ztqGetPublicSynonymID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                                 stlErrorStack * aErrorStack );
stlStatus ztqGetSchemaID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                          stlErrorStack * aErrorStack );
stlStatus ztqGetProfileID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId,
                           stlErrorStack * aErrorStack );
/* aIsUser: the authorization's type is USER. */
stlStatus ztqGetAuthID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId, stlBool * aIsUser,
                        stlErrorStack * aErrorStack );
/* aIsBuiltin: the tablespace is built in. */
stlStatus ztqGetSpaceID( ztqIdentifier * aList, stlRegionMem * aAllocator, stlInt64 * aId, stlBool * aIsBuiltin,
                         stlErrorStack * aErrorStack );

typedef stlStatus (*ztqDdlPrinterFunc)( stlInt64, ztqDdlBuffer *, stlRegionMem *, stlErrorStack * );
typedef stlStatus (*ztqDdlLookupFunc)( ztqIdentifier *, stlRegionMem *, stlInt64 *, stlErrorStack * );

/* One printer of a \ddl_ command and the DDL kind (keyword) that selects it. */
typedef struct ztqDdlPart
{
    stlInt32          mKind;
    ztqDdlPrinterFunc mPrinter;
} ztqDdlPart;

/*
 * A \ddl_ command on one named object: the name resolved by aLookup, the
 * statement buffer taken, then the parts of the tree's kind run in order
 * (all of them for aKindAll); the first failure ends the command.
 */
stlStatus ztqRunDdlCommand( ztqCmdTree       * aCmdTree,
                            ztqDdlLookupFunc   aLookup,
                            stlInt32           aKindAll,
                            const ztqDdlPart * aParts,
                            stlInt32           aPartCount,
                            stlRegionMem     * aAllocator,
                            stlErrorStack    * aErrorStack );

/*
 * The parts of kind aKind (all of them for aKindAll) for the object aId,
 * with a statement buffer of their own; the first failure ends them.
 */
stlStatus ztqRunDdlParts( stlInt32           aKind,
                          stlInt32           aKindAll,
                          stlInt64           aId,
                          const ztqDdlPart * aParts,
                          stlInt32           aPartCount,
                          stlRegionMem     * aAllocator,
                          stlErrorStack    * aErrorStack );

/* Runs aPrinter for the id in each row of aQuery, the query's cursor open meanwhile. */
stlStatus ztqPrintEachId( const stlChar * aQuery,
                          ztqDdlPrinterFunc aPrinter,
                          ztqDdlBuffer  * aBuffer,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack );

/* The 'YES' or 'NO' text of the IS_BUILTIN column of the table aliased aAlias. */
#define ZTQ_DDL_BUILTIN_TEXT( aAlias )  \
    "CAST( CASE WHEN " aAlias ".IS_BUILTIN = TRUE THEN 'YES' ELSE 'NO' END AS VARCHAR(3 OCTETS) )"

/* A printer of a whole-database pass, and whether built-in objects skip it. */
typedef struct ztqDdlPassPart
{
    ztqDdlPrinterFunc mPrinter;
    stlBool           mSkipBuiltin;
} ztqDdlPassPart;

/*
 * Runs the parts in order for each row of aQuery, which selects an id and
 * 'YES' or 'NO' for whether it is built in, the query's cursor open meanwhile.
 */
stlStatus ztqPrintEachIdParts( const stlChar        * aQuery,
                               const ztqDdlPassPart * aParts,
                               stlInt32               aPartCount,
                               ztqDdlBuffer         * aBuffer,
                               stlRegionMem         * aAllocator,
                               stlErrorStack        * aErrorStack );

/*
 * Grants of one object and privilege, printed so that every grant follows
 * a grant that gave its grantor the privilege.  Items come from the
 * printer's region; a restore to the printer's mark frees a whole list.
 */
typedef struct ztqPrivItem
{
    stlInt64             mGrantorId;                      /* AUTH_ID of the grantor */
    stlInt64             mGranteeId;                      /* AUTH_ID of the grantee */
    stlChar              mGrantorName[ZTQ_DICT_NAME_SIZE];
    stlChar              mGranteeName[ZTQ_DICT_NAME_SIZE];
    stlBool              mSkip;                           /* ordered but not printed (a built-in grant) */
    stlBool              mGrantable;                      /* WITH GRANT OPTION */
    struct ztqPrivItem * mNext;                           /* fetch order */
    stlInt32             mOrder;                          /* printing position; -1 while unordered */
    struct ztqPrivItem * mNextOrder;                      /* printing order */
    struct ztqPrivItem * mNextOfGrantor;                  /* the same grantor's next grant, fetch order */
    struct ztqPrivItem * mLastOfGrantor;                  /* in a grantor's first grant: its last one */
    stlBool              mWalked;                         /* in a grantor's first grant: its grants are ordered */
} ztqPrivItem;

typedef struct ztqPrivOrder
{
    stlInt32       mCount;
    ztqPrivItem  * mHead;
    ztqPrivItem  * mTail;
    ztqPrivItem  * mOrderHead;
    ztqPrivItem  * mOrderTail;
    ztqPrivItem ** mGrantors;        /* open addressing by grantor id: each grantor's first grant */
    stlInt32       mGrantorSlots;    /* a power of two, at least twice the grantors; 0 while empty */
    stlInt32       mGrantorCount;
} ztqPrivOrder;

/* The statement shapes of ztqPrintGrantByPrivOrder. */
typedef enum ztqGrantKind
{
    ZTQ_GRANT_KIND_DATABASE = 0,
    ZTQ_GRANT_KIND_SPACE,
    ZTQ_GRANT_KIND_SCHEMA,
    ZTQ_GRANT_KIND_TABLE,
    ZTQ_GRANT_KIND_COLUMN,
    ZTQ_GRANT_KIND_SEQUENCE,
    ZTQ_GRANT_KIND_PROCEDURE
} ztqGrantKind;

void      ztqInitPrivOrder( ztqPrivOrder * aList );
/* Appends a grant; skip and grantable are set by the texts "YES". */
stlStatus ztqAddPrivItem( ztqPrivOrder  * aList,
                          stlInt64        aGrantorId,
                          const stlChar * aGrantorName,
                          stlInt64        aGranteeId,
                          const stlChar * aGranteeName,
                          const stlChar * aSkip,
                          const stlChar * aGrantable,
                          stlRegionMem  * aAllocator,
                          stlErrorStack * aErrorStack );
/*
 * Orders the list by a walk from the owner: the owner's grants in fetch
 * order, then, breadth first, the grants of each grantee reached; grants
 * that no chain links to the owner come last in fetch order.
 */
void      ztqBuildPrivOrder( ztqPrivOrder * aList, stlInt64 aOwnerId );
/*
 * One GRANT per unskipped grant in printing order, under its grantor's
 * authorization.  The privilege is written as it stands; the names are
 * written between double quotes and must come doubled already.
 */
stlStatus ztqPrintGrantByPrivOrder( ztqDdlBuffer  * aBuffer,
                                    ztqPrivOrder  * aList,
                                    ztqGrantKind    aKind,
                                    const stlChar * aPrivilege,
                                    const stlChar * aFirstName,
                                    const stlChar * aSecondName,
                                    const stlChar * aColumnName,
                                    stlErrorStack * aErrorStack );

ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantProcedure );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantSequence );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantRelation );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantSchema );
ZTQ_DECLARE_DDL_PRINTER( ztqPrintGrantSpace );

/* The grant sections of the whole database. */
ZTQ_DECLARE_DDL_SECTION( ztqPrintGrantDB );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllProcedureGRANT );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSequenceGRANT );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllViewGRANT );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllTableGRANT );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSchemaGRANT );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSpaceGRANT );

/* The whole-database passes over user objects, and the script that runs every section. */
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllTableDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllTableOptionDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllConstraintDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllIndexDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllViewDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSequenceDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllSynonymDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllProcedureDDL );
ZTQ_DECLARE_DDL_SECTION( ztqPrintAllDDL );

#endif /* _ZTQ_PRINT_DDL_H_ */
