/*
 * ztqNamedCursorNotBuilt.cpp: the stand-ins of ztqNamedCursor until the
 * module lands; it deletes this file. Each has the module's own name and
 * signature, so a slip in either fails to link.
 */
#include <ztqNamedCursor.h>

/* A declared cursor is not remembered. */
stlStatus ztqAddNamedCursor( ztqSqlStmt * aSqlStmt, stlErrorStack * aErrorStack )
{
    STL_IGNORE( aSqlStmt );
    STL_IGNORE( aErrorStack );

    return STL_SUCCESS;
}

void ztqDestAllNamedCursor()
{
}
