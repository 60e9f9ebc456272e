/*
 * ztqNamedCursor.cpp: remembers each DECLARE CURSOR that ran with its
 * host-variable references, so that an OPEN of the cursor binds them.
 */
#include <ztqDef.h>
#include <ztqNamedCursor.h>
#include <ztqHostVariable.h>
#include <ztqSqlParser.h>

// Keeps the declared cursors in a singly linked list headed here: an add pushes in front, a find
// walks from the front, and the final sweep pops until the list is empty.
ztqNamedCursor * gNamedCursor = NULL;

stlStatus ztqAddNamedCursor( ztqSqlStmt * aSqlStmt, stlErrorStack * aErrorStack )
{
    ztqNamedCursor * sCursor = NULL;

    STL_TRY( stlAllocHeap( (void **)&sCursor, STL_SIZEOF( ztqNamedCursor ), aErrorStack ) == STL_SUCCESS );
    STL_IGNORE( stlStrncpy( sCursor->mName, aSqlStmt->mObjectName, STL_SIZEOF( sCursor->mName ) ) );
    sCursor->mHostVarList = NULL;

    // The record is linked only after its copy is complete, so a failed clone frees the partial
    // list and the record and leaves gNamedCursor as it was.
    if( ztqCloneHostVarList( aSqlStmt->mHostVarList, &sCursor->mHostVarList, aErrorStack ) != STL_SUCCESS )
    {
        ztqFreeHostVarList( sCursor->mHostVarList );
        stlFreeHeap( sCursor );
        STL_TRY( STL_FALSE );
    }

    sCursor->mNext = gNamedCursor;
    gNamedCursor = sCursor;
    return STL_SUCCESS;

    STL_FINISH;
    return STL_FAILURE;
}

void ztqFindNamedCursor( stlChar * aName, ztqNamedCursor ** aNamedCursor )
{
    ztqNamedCursor * sCursor;

    // Letter case is ignored; when no name matches, the loop ends with NULL and that is the
    // answer.
    for( sCursor = gNamedCursor; sCursor != NULL; sCursor = sCursor->mNext )
    {
        if( stlStrcasecmp( sCursor->mName, aName ) == 0 )
        {
            break;
        }
    }
    *aNamedCursor = sCursor;
}

void ztqDestAllNamedCursor()
{
    ztqNamedCursor * sCursor;

    while( gNamedCursor != NULL )
    {
        sCursor = gNamedCursor;
        gNamedCursor = sCursor->mNext;
        ztqFreeHostVarList( sCursor->mHostVarList );
        stlFreeHeap( sCursor );
    }
}
