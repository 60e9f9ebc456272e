"""The plan text of a statement run with autotrace on: the plan SQLite
follows for it (EXPLAIN QUERY PLAN), drawn as a tree.

    QUERY PLAN
    |--SEARCH ORDERS USING INDEX ORDERS_BY_CUSTOMER (CUSTOMER=?)
    `--USE TEMP B-TREE FOR ORDER BY

Statements without a plan (DDL, transaction control, PSM blocks) have
none, and the client then prints nothing.

On the PostgreSQL store the plan is PostgreSQL's EXPLAIN of the statement
as the store runs it (explain), under its heading.
"""
from .lazysqlite import sqlite3

from . import params
from . import psm


def queryPlan(aConn, aSql):
    """The plan text of aSql (host variables already '?' markers), or None."""
    if not aSql or psm.isBlock(aSql):
        return None
    sInto = params.splitSelectInto(aSql)
    sText = (sInto[0] if sInto is not None else aSql).strip().rstrip(';')
    try:
        sRows = aConn.execute('EXPLAIN QUERY PLAN ' + sText, [None] * len(params.markerNames(sText))).fetchall()
    except (sqlite3.Error, ValueError):
        return None
    if not sRows:
        return None
    return render([(r[0], r[1], r[3]) for r in sRows])


def render(aRows):
    """(id, parent id, detail) rows, parents first, as the tree's lines."""
    sChildren = {}
    for sId, sParent, sDetail in aRows:
        sChildren.setdefault(sParent, []).append((sId, sDetail))
    sLines = ['QUERY PLAN']

    def draw(aParent, aIndent, aDepth):
        if aDepth > 64:         # ids come from SQLite; a cycle must not recurse for ever
            return
        sKids = sChildren.get(aParent, [])
        for i, (sId, sDetail) in enumerate(sKids):
            sLast = i == len(sKids) - 1
            sLines.append(aIndent + ('`--' if sLast else '|--') + str(sDetail))
            if sId != aParent:
                draw(sId, aIndent + ('   ' if sLast else '|  '), aDepth + 1)
    draw(0, '', 0)
    return '\n'.join(sLines)


def explain(aCursor, aText, aMarks):
    """PostgreSQL's plan of a statement as the store runs it (aText, with aMarks parameters), or None when
    PostgreSQL has none for it; a statement of an open transaction is explained under a savepoint."""
    sLines = []
    aCursor.execute('SAVEPOINT vel_plan')
    try:
        aCursor.execute('EXPLAIN ' + aText, [None] * aMarks)
        sLines = [r[0] for r in aCursor.fetchall()]
    finally:
        aCursor.execute('ROLLBACK TO SAVEPOINT vel_plan')
        aCursor.execute('RELEASE SAVEPOINT vel_plan')
    return '\n'.join(['QUERY PLAN'] + sLines) if sLines else None
