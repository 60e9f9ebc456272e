"""Names as the server resolves them (peerlib/names.py), through the store's sessions."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))

from peerlib import livedict  # noqa: E402
from peerlib.store import SqliteSession, SqliteStore, StoreError  # noqa: E402

NO_TABLE = '42S02'
SYNTAX = '42000'


class NamesHelpers:
    """Statements run and refused by a test's session (self.mSession), the store's whichever it is."""

    def run_(self, aSql):
        return self.mSession.execute(aSql, [])

    def rows(self, aSql):
        return [r.mValues for r in self.run_(aSql).mRows]

    def refusal(self, aSql, aRoad=None):
        with self.assertRaises(StoreError) as sRaised:
            (aRoad or self.run_)(aSql)
        sRecord = sRaised.exception.mRecords[0]
        return sRecord.mSqlState, sRecord.mMessage

    def script(self, aStatements):
        for sSql in aStatements:
            self.run_(sSql)


class _NamesCase(NamesHelpers, unittest.TestCase):
    def setUp(self):
        self.mStore = SqliteStore(':memory:', livedict.LiveDictionary())
        self.addCleanup(self.mStore.close)
        self.mSession = SqliteSession(self.mStore, 'U1')
        self.addCleanup(self.mSession.close)


class StoreNamesTest(_NamesCase):
    """The statements the store carries out itself (its dictionary's) resolve names as the server does."""

    def test_the_statements_the_store_carries_out_itself_resolve_names_alike(self):
        self.script(['create table keepme (a integer, b integer)'])
        for sSql, sWant in (
                ("comment on table \"keepme\" is 'x'", (NO_TABLE, 'table or view does not exist: keepme')),
                ("comment on column keepme.\"a\" is 'x'", (SYNTAX, 'no such column: a')),
                ('alter table keepme alter column "a" set not null', (SYNTAX, 'no such column: a')),
                ('alter table "keepme" alter column a set not null', (NO_TABLE, 'table or view does not exist: keepme')),
                ('alter table "keepme" add constraint k_u unique (a)', (NO_TABLE, 'table or view does not exist: keepme'))):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql), sWant)
        self.script(["comment on column keepme.a is 'y'", 'alter table keepme alter column b set not null'])
        self.assertEqual(self.refusal('insert into keepme values (1, null)')[0], '23000')


class ChecksOnEveryNameTest(_NamesCase):
    """A table whose unquoted name starts beyond ASCII gets every check a table of ASCII letters gets."""

    def test_values_are_checked_whatever_the_tables_name(self):
        for sTable in ('crate', 'übersicht', '상자', '"Quoted Crate"', 'ünd_2'):
            with self.subTest(sTable):
                self.script(['create table %s (id integer, v varchar(5), n number(4,2), t time(3))' % sTable,
                             "insert into %s values (1, 'oak', 1.5, time '10:00:00.12345')" % sTable])
                for sSql in ("insert into %s values (2, 'abcdefghijklmnopqrst', 1, null)",
                             'insert into %s values (2, null, 123456.789, null)',
                             "update %s set v = 'flint and steel'"):
                    self.assertIn(self.refusal(sSql % sTable)[0], ('22001', '22003'))
                self.assertEqual(self.rows('select id, v, n, t from %s' % sTable), [[1, 'oak', 1.5, '10:00:00.123']])

    def test_the_servers_own_statements_take_such_a_table(self):
        self.script(['create table 상자 (id integer, v varchar(5))', "insert into 상자 values (1, 'oak')",
                     'alter table 상자 add constraint 상자_pk primary key (id)',
                     'alter table 상자 alter column v set not null', "comment on table 상자 is 'boxes'"])
        self.assertEqual(self.refusal("insert into 상자 values (1, 'ash')")[0], '23000')
        self.assertEqual(self.refusal('insert into 상자 values (2, null)')[0], '23000')


class SqlitesOwnWaysTest(_NamesCase):
    """SQLite's own names and statements take no way past the store's checks."""

    def test_a_column_named_rowid_is_checked_as_any_other(self):
        # SQLite gives that column under the name rowid: a NULL there, or one row's number in another row's,
        # must not let a row go unchecked
        self.script(['create table rw (id integer, "rowid" integer, v varchar(5))',
                     "insert into rw values (1, null, 'oak')", "insert into rw values (2, 1, 'ash')"])
        for sSql in ("insert into rw (id, v) values (3, 'flint and steel')",
                     "insert into rw values (3, 1, 'flint and steel')",
                     "update rw set v = 'flint and steel' where id = 1",
                     "update rw set v = 'flint and steel' where id = 2"):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql)[0], '22001')
        self.run_('update rw set "rowid" = 7 where id = 1')
        self.assertEqual(self.rows('select id, "rowid", v from rw order by id'), [[1, 7, 'oak'], [2, 1, 'ash']])
        self.script(['create table rw3 (id integer, "ROWID" integer, "_rowid_" integer, oid integer, v varchar(5))'])
        self.assertEqual(self.refusal("insert into rw3 values (1, 1, 1, 1, 'x')")[0], '42000')

    def test_sqlites_own_statements_and_databases_are_refused(self):
        self.script(['create table keep (a integer, v varchar(3))', "insert into keep values (1, 'x')"])
        for sSql, sWant in (
                ("replace into keep values (1, 'toolong')", (SYNTAX, 'near "replace": syntax error')),
                ("insert or replace into keep values (1, 'toolong')", (SYNTAX, 'near "or": syntax error')),
                ("update or ignore keep set v = 'toolong'", (SYNTAX, 'near "or": syntax error')),
                ("insert into main.keep values (2, 'toolong')", (NO_TABLE, 'table or view does not exist: main.keep')),
                ("update main.keep set v = 'toolong'", (NO_TABLE, 'table or view does not exist: main.keep')),
                ('select a from temp.keep', (NO_TABLE, 'table or view does not exist: temp.keep')),
                ('delete from "main".keep', (NO_TABLE, 'table or view does not exist: "main".keep')),
                ("create trigger tr after insert on keep begin update keep set v = 'toolong'; end",
                 (SYNTAX, 'the peer runs no triggers: their statements would pass by its checks of the rows'))):
            with self.subTest(sSql):
                self.assertEqual(self.refusal(sSql), sWant)
        self.assertEqual(self.rows('select a, v from keep'), [[1, 'x']])
        # an alias of that name is the statement's own
        self.assertEqual(self.rows('select main.a from keep main'), [[1]])


class BrokenViewTest(_NamesCase):
    """A view that reads a dropped table holds up no ALTER of another table."""

    def test_other_tables_alter_after_a_views_table_is_dropped(self):
        self.script(['create table crate (a integer)', 'create table box (b integer, c integer, d integer)',
                     'create view heavy as select a from crate', 'create view light as select b, c from box',
                     'insert into box values (1, 2, 3)', 'drop table crate'])
        self.script(['alter table box rename column b to bb', 'alter table box drop column d',
                     'alter table box add column e integer', 'alter table box rename to box2'])
        self.assertEqual(self.rows('select bb, c, e from box2'), [[1, 2, None]])
        self.assertEqual(self.rows('select bb, c from light'), [[1, 2]])
        # the view of the dropped table is still there, and still cannot be read
        self.assertEqual(self.refusal('select a from heavy')[0], SYNTAX)
        # a view that the ALTER itself would break still refuses it
        self.assertEqual(self.refusal('alter table box2 drop column c'), (SYNTAX, 'cannot drop column c: view light uses it'))
        self.run_('create table crate (a integer)')
        self.assertEqual(self.rows('select a from heavy'), [])


if __name__ == '__main__':
    unittest.main()
