"""The sqlite3 module, loaded at the SQLite store's first use of it: a peer serving the PostgreSQL store
never loads it."""
import importlib


class _Module:
    def __getattr__(self, aName):
        return getattr(importlib.import_module('sqlite3'), aName)


sqlite3 = _Module()
