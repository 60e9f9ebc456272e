"""The store's names in PostgreSQL.

A name of the system (a quoted name is exactly its text, an unquoted one its
ASCII capitals) is kept in PostgreSQL with the case of its ASCII letters
swapped, and always written double-quoted there: the system's NOTE is
PostgreSQL's "note", the system's note is "NOTE", Mixed is "mIXED". PostgreSQL's
own folding of unquoted names to lower case then stands for the system's folding
to capitals, and two names the system tells apart stay apart. Every other
character is kept as it is, so the mapping is its own inverse.
"""

from . import names

# the schema of the user's tables, views, indexes and sequences: on no session's search_path, and
# holding no type, function or operator of the store's, so that no user name stands for one of those
USER_SCHEMA = 'vel_user'

_SWAP = str.maketrans('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ',
                      'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz')


def pgName(aSystemName):
    """The name PostgreSQL keeps for the system's name aSystemName."""
    return aSystemName.translate(_SWAP)


def systemName(aPgName):
    """The system's name of what PostgreSQL keeps as aPgName."""
    return aPgName.translate(_SWAP)


def pgQuoted(aSystemName):
    """The system's name written as a quoted name of PostgreSQL's SQL."""
    return names.quote(pgName(aSystemName))
