/*
 * ztqNamedCursor.h: the cursors that DECLARE CURSOR statements named, for
 * the OPEN statements that follow.
 */
#ifndef _ZTQ_NAMED_CURSOR_H_
#define _ZTQ_NAMED_CURSOR_H_ 1

#include <ztqDef.h>
#include <ztqCommand.h>

stlStatus ztqAddNamedCursor( ztqSqlStmt * aSqlStmt, stlErrorStack * aErrorStack );
void      ztqDestAllNamedCursor();

#endif /* _ZTQ_NAMED_CURSOR_H_ */
