/*
 * ztqPrintDDLRoutine.cpp: CREATE OR REPLACE, ALTER ... COMPILE and COMMENT
 * of stored routines, and the \ddl_procedure command.
 */
#include <ztqDef.h>
#include <ztqCmdParser.h>
#include <ztqPrintDDL.h>

#define ZTQ_DDL_ROUTINE_QUERY_SIZE  8192
// Room for the routine type, which is printed as a keyword and therefore needs no space for
// doubled quotes.
#define ZTQ_DDL_ROUTINE_TYPE_SIZE   32

/* The routine's row joined with its schema and owner, for a select list. */
#define ZTQ_DDL_ROUTINE_FROM                                                                    \
    "FROM DEFINITION_SCHEMA.ROUTINES@LOCAL RTN "                                                \
    "JOIN DEFINITION_SCHEMA.SCHEMATA@LOCAL SCH ON SCH.SCHEMA_ID = RTN.SPECIFIC_SCHEMA_ID "      \
    "JOIN DEFINITION_SCHEMA.AUTHORIZATIONS@LOCAL AUTH ON AUTH.AUTH_ID = RTN.SPECIFIC_OWNER_ID " \
    "WHERE RTN.SPECIFIC_ID = %ld"

// Prints the stored definition behind CREATE OR REPLACE. The definition itself supplies the
// routine's kind, name and body, so only the owner is read besides it.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCreateProcedure )
{
    stlRegionMarkGuard sMark( aAllocator, STL_FALSE );
    stlChar            sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar          * sDefinition = NULL;
    SQLLEN             sIndicators[2];
    ztqDictColumn      sColumns[2];
    stlChar            sQuery[ZTQ_DDL_ROUTINE_QUERY_SIZE];
    stlSize            sLength;

    // One list serves both the binding and the doubling of quotes, so the two steps work on the
    // same buffers. Its order must match the leading columns of the select list.
    stlChar * const sNames[] = { sOwner };

    STL_TRY( ztqAllocDdlText( aAllocator, &sDefinition, aErrorStack ) == STL_SUCCESS );
    ztqBindDdlNames( sNames, 1, sColumns, sIndicators );
    // The definition can be long, so it is bound with the full size of the allocated text and its
    // indicator is passed on to the fetch below.
    sColumns[1] = ztqDictTextColumn( sDefinition, gZtqDdlSize, &sIndicators[1] );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, RTN.ROUTINE_DEFINITION " ZTQ_DDL_ROUTINE_FROM, aId );

    // The last pair of query arguments names the indicators of the long columns, here just the one
    // of the definition.
    STL_TRY( ztqFetchDdlLongRow( sQuery, sColumns, 2, &sIndicators[1], 1, aAllocator, aErrorStack )
             == STL_SUCCESS );

    /* the "/" line must follow the definition's last line directly */
    sLength = stlStrlen( sDefinition );
    // Only line breaks at the very end are cut, blanks and tabs stay. "END;\r\n" has length 6 and
    // shrinks to 4, leaving "END;". The length test comes first so that an empty definition, or
    // one made of line breaks alone, stops at 0 without reading in front of the buffer.
    while( ( sLength > 0 ) && ( ( sDefinition[sLength - 1] == '\n' ) || ( sDefinition[sLength - 1] == '\r' ) ) )
    {
        sLength--;
    }
    sDefinition[sLength] = '\0';

    // The definition is source text and is not printed between quotes, so its own quotes must stay
    // single.
    ztqDoubleDdlNames( sNames, 1 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nCREATE OR REPLACE %s", sDefinition );
    // A routine body can hold semicolons of its own, so the statement is closed by the procedure
    // variant of the finish call, with its "/" line.
    STL_TRY( ztqFinishPrintDDL4Procedure( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Prints one ALTER ... COMPILE. The routine type from the dictionary becomes the keyword, so a
// type PROCEDURE with schema S and name P gives ALTER PROCEDURE "S"."P" COMPILE.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintProcedureRecompile )
{
    stlChar       sOwner[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sSchema[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sName[ZTQ_DICT_QUOTED_NAME_SIZE];
    stlChar       sType[ZTQ_DDL_ROUTINE_TYPE_SIZE];
    SQLLEN        sIndicators[4];
    ztqDictColumn sColumns[4];
    stlChar       sQuery[ZTQ_DDL_ROUTINE_QUERY_SIZE];

    stlChar * const sNames[] = { sOwner, sSchema, sName };

    ztqBindDdlNames( sNames, 3, sColumns, sIndicators );
    // Kept out of sNames because it is printed without quotes. It takes position 3, right after
    // the three names.
    sColumns[3] = ztqDictWholeTextColumn( sType, ZTQ_DDL_ROUTINE_TYPE_SIZE, &sIndicators[3] );

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, RTN.SPECIFIC_NAME, RTN.ROUTINE_TYPE "
                 ZTQ_DDL_ROUTINE_FROM, aId );

    STL_TRY( ztqFetchDdlRow( sQuery, sColumns, 4, aAllocator, aErrorStack ) == STL_SUCCESS );

    // Must follow the fetch, which fills the buffers, and precede the append, which puts them
    // between quotes.
    ztqDoubleDdlNames( sNames, 3 );

    ztqDdlStart( aBuffer, sOwner );
    ztqDdlAppend( aBuffer, "\nALTER %s \"%s\".\"%s\" COMPILE", sType, sSchema, sName );
    STL_TRY( ztqFinishPrintDDL( aBuffer, aErrorStack ) == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// Selects owner, schema, name and comment in the order that ztqPrintCommentOn is given for
// sequences too.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintCommentProcedure )
{
    stlChar sQuery[ZTQ_DDL_ROUTINE_QUERY_SIZE];

    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT AUTH.AUTHORIZATION_NAME, SCH.SCHEMA_NAME, RTN.SPECIFIC_NAME, RTN.COMMENTS "
                 ZTQ_DDL_ROUTINE_FROM, aId );

    /* one word for every routine type */
    return ztqPrintCommentOn( sQuery, "PROCEDURE", aBuffer, aAllocator, aErrorStack );
}

/* The routines of aCondition in aOrder: a CREATE pass, then a COMPILE pass once every routine exists. */
static stlStatus ztqPrintRoutinePasses( const stlChar * aCondition,
                                        const stlChar * aOrder,
                                        stlInt64        aId,
                                        ztqDdlBuffer  * aBuffer,
                                        stlRegionMem  * aAllocator,
                                        stlErrorStack * aErrorStack )
{
    stlChar sQuery[ZTQ_DDL_ROUTINE_QUERY_SIZE];

    // The condition and the order are pasted in as SQL text, so callers must pass column names,
    // not values. SPECIFIC_SCHEMA_ID with id 7 gives WHERE RTN.SPECIFIC_SCHEMA_ID = 7. The order
    // names its columns with the RTN alias, the condition without it.
    stlSnprintf( sQuery, sizeof( sQuery ),
                 "SELECT RTN.SPECIFIC_ID FROM DEFINITION_SCHEMA.ROUTINES@LOCAL RTN "
                 "WHERE RTN.%s = %ld ORDER BY %s", aCondition, aId, aOrder );

    // The same query text is run twice instead of printing both statements per routine, since a
    // routine may call one that is created after it. If the first pass fails, the second is not
    // started.
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintCreateProcedure, aBuffer, aAllocator, aErrorStack ) == STL_SUCCESS );
    STL_TRY( ztqPrintEachId( sQuery, ztqPrintProcedureRecompile, aBuffer, aAllocator, aErrorStack )
             == STL_SUCCESS );

    return STL_SUCCESS;

    STL_FINISH;

    return STL_FAILURE;
}

// The id is that of a schema here, although the signature is the same as for the printers of a
// single routine.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintSchemaCreateProcedure )
{
    return ztqPrintRoutinePasses( "SPECIFIC_SCHEMA_ID", "RTN.SPECIFIC_ID", aId, aBuffer, aAllocator, aErrorStack );
}

// The id is that of an owner, whose routines can lie in several schemas; sorting by schema first
// keeps those of one schema together.
ZTQ_DECLARE_DDL_PRINTER( ztqPrintOwnerCreateProcedure )
{
    return ztqPrintRoutinePasses( "SPECIFIC_OWNER_ID", "RTN.SPECIFIC_SCHEMA_ID, RTN.SPECIFIC_ID", aId, aBuffer,
                                  aAllocator, aErrorStack );
}

/* ------------------------------------------------------------ \ddl_procedure */

#define ZTQ_DDL_KIND_PROCEDURE_ALL      65
// Each number from here on stands for one row of the parts table below.
#define ZTQ_DDL_KIND_PROCEDURE_CREATE   66
#define ZTQ_DDL_KIND_PROCEDURE_GRANT    67
#define ZTQ_DDL_KIND_PROCEDURE_COMMENT  68

// ztqPrintProcedureRecompile has no row here; it is reached through the schema and owner passes.
static const ztqDdlPart gZtqDdlProcedureParts[] =
{
    { ZTQ_DDL_KIND_PROCEDURE_CREATE,  ztqPrintCreateProcedure },
    { ZTQ_DDL_KIND_PROCEDURE_GRANT,   ztqPrintGrantProcedure },
    { ZTQ_DDL_KIND_PROCEDURE_COMMENT, ztqPrintCommentProcedure },
};

// Leaves the lookup of the routine and the choice of parts to ztqRunDdlCommand, which gets the
// kind for all parts apart from the table.
ZTQ_DECLARE_CMD_FUNC( ztqCmdPrintProcedureDDL )
{
    (void)aCmdStr;

    return ztqRunDdlCommand( aCmdTree, ztqGetProcedureID, ZTQ_DDL_KIND_PROCEDURE_ALL, gZtqDdlProcedureParts,
                             STL_ARRAY_SIZE( gZtqDdlProcedureParts ), aAllocator, aErrorStack );
}
