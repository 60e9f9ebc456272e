/*
 * ztqNamedCursor.h: the cursors that DECLARE CURSOR statements named, for
 * the OPEN statements that follow.
 */
#ifndef _ZTQ_NAMED_CURSOR_H_
#define _ZTQ_NAMED_CURSOR_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>
#include <ztqExecute.h>

/* One declared cursor, on the heap until the connection closes. */
typedef struct ztqNamedCursor ztqNamedCursor;
struct ztqNamedCursor
{
    stlChar           mName[ZTQ_MAX_OBJECT_NAME];  /* as the classifier gave it */
    ztqHostVariable * mHostVarList;                /* heap copy of the DECLARE's references */
    ztqNamedCursor  * mNext;
};

/* The declared cursors, the newest first: a later DECLARE of a name wins. */
extern ztqNamedCursor * gNamedCursor;

stlStatus ztqAddNamedCursor( ztqSqlStmt * aSqlStmt, stlErrorStack * aErrorStack );
void      ztqFindNamedCursor( stlChar * aName, ztqNamedCursor ** aNamedCursor );
void      ztqDestAllNamedCursor();

#endif /* _ZTQ_NAMED_CURSOR_H_ */
