"""Instance states and the cluster dictionary, on the instance alone."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from peerlib.instance import attachInstances       # noqa: E402
from peerlib.session import ServerState            # noqa: E402
from peerlib.store import StoreError               # noqa: E402


class Config:
    def __init__(self, aStatus):
        self.mState = ServerState({}, aStatus)
        self.mInstance = None


CLUSTER = {'members': [{'name': 'M1', 'group': 1, 'id': 1, 'listener': 0, 'scn': '7.3'},
                       {'name': 'M2', 'group': 1, 'id': 2, 'listener': 1, 'scn': '7.9', 'state': 'MOUNTED'},
                       {'name': 'M3', 'group': 2, 'id': 3, 'listener': 2, 'scn': '5.1'}]}


def instances(aCluster, *aStatuses):
    sConfigs = [Config(s) for s in aStatuses]
    attachInstances(aCluster, sConfigs)
    return sConfigs


def rows(aInstance, aSql):
    return [r.mValues for r in aInstance.reply(aSql).mRows]


class Transitions(unittest.TestCase):
    # (status before, statement, status after or None when refused), on a member of a cluster
    CASES = [
        ('STARTED', 'ALTER SYSTEM MOUNT DATABASE', 'MOUNTED'),
        ('MOUNTED', 'ALTER SYSTEM MOUNT DATABASE', None),
        ('MOUNTED', 'alter  system open local database;', 'LOCAL OPEN'),
        ('STARTED', 'ALTER SYSTEM OPEN LOCAL DATABASE', None),
        ('MOUNTED', 'ALTER DATABASE RECOVER', 'MOUNTED'),
        ('OPEN', 'ALTER DATABASE RECOVER', None),
        ('LOCAL OPEN', 'ALTER SYSTEM OPEN GLOBAL DATABASE', 'OPEN'),
        ('MOUNTED', 'ALTER SYSTEM OPEN GLOBAL DATABASE', None),
        ('OPEN', 'ALTER SYSTEM CLOSE DATABASE IMMEDIATE AT LOCAL', 'DOWN'),
        ('MOUNTED', 'ALTER SYSTEM CLOSE DATABASE NORMAL', 'DOWN'),
        ('STARTED', 'ALTER SYSTEM CLOSE DATABASE ABORT', 'DOWN'),
        ('OPEN', 'ALTER SYSTEM CLOSE DATABASE SOMETIMES', 'OPEN'),
    ]

    def test_each_statement_moves_or_refuses(self):
        for sBefore, sSql, sAfter in self.CASES:
            with self.subTest(before=sBefore, sql=sSql):
                sConfig = instances({'members': [{'name': 'M1', 'listener': 0}]}, sBefore)[0]
                if sAfter is None:
                    with self.assertRaises(StoreError):
                        sConfig.mInstance.reply(sSql)
                    self.assertEqual(sConfig.mState.mStatus, sBefore)
                elif sSql.endswith('SOMETIMES'):
                    self.assertIsNone(sConfig.mInstance.reply(sSql))
                else:
                    sConfig.mInstance.reply(sSql)
                    self.assertEqual(sConfig.mState.mStatus, sAfter)

    def test_a_server_of_its_own_opens_fully_at_once(self):
        sConfig = instances(None, 'MOUNTED')[0]
        sConfig.mInstance.reply('ALTER SYSTEM OPEN LOCAL DATABASE')
        self.assertEqual(sConfig.mState.mStatus, 'OPEN')
        self.assertEqual(rows(sConfig.mInstance, 'SELECT IS_CLUSTER FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL'),
                         [[False]])

    def test_global_open_opens_every_member_open_locally(self):
        sConfigs = instances(CLUSTER, 'LOCAL OPEN', 'OPEN', 'LOCAL OPEN')
        sConfigs[1].mState.mStatus = 'MOUNTED'
        sConfigs[0].mInstance.reply('ALTER SYSTEM OPEN GLOBAL DATABASE')
        self.assertEqual([c.mState.mStatus for c in sConfigs], ['OPEN', 'MOUNTED', 'OPEN'])


class Dictionary(unittest.TestCase):
    def test_members_answer_who_they_are_and_how_far_their_log_came(self):
        sConfigs = instances(CLUSTER, 'OPEN', 'OPEN', 'STARTED')
        self.assertEqual(sConfigs[1].mState.mStatus, 'MOUNTED')    # the member's own state wins
        sCases = [
            (1, 'SELECT IS_CLUSTER FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL', [[True]]),
            (1, 'SELECT STATUS FROM FIXED_TABLE_SCHEMA.X$INSTANCE@LOCAL', [['MOUNTED']]),
            (2, 'SELECT LOCAL_GROUP_ID(), LOCAL_MEMBER_ID() FROM DUAL', [[2, 3]]),
            (1, "SELECT TO_NUMBER( SPLIT_PART( VALUE_STR, '.', 1 ) ),        TO_NUMBER( SPLIT_PART( VALUE_STR, "
                "'.', 2 ) )    FROM FIXED_TABLE_SCHEMA.X$SM_SYSTEM_INFO@LOCAL WHERE NAME = 'LOCAL_SCN'", [[7, 9]]),
            (0, 'SELECT   CAST( xctrl.GROUP_ID AS NUMBER ), CAST( xctrl.MEMBER_ID AS NUMBER ), xctrl.MEMBER_NAME, '
                'CAST( xloc.HOST AS VARCHAR(128 OCTETS) )FROM   FIXED_TABLE_SCHEMA.X$CONTROLFILE_CLUSTER_MEMBER@LOCAL '
                'AS xctrl, FIXED_TABLE_SCHEMA.X$CLUSTER_LOCATION@LOCAL AS xloc WHERE xctrl.MEMBER_NAME IS NOT NULL   '
                'AND xctrl.MEMBER_NAME = xloc.MEMBER_NAME',
             [[1, 1, 'M1', '127.0.0.1'], [1, 2, 'M2', '127.0.0.1'], [2, 3, 'M3', '127.0.0.1']]),
        ]
        for sListener, sSql, sRows in sCases:
            with self.subTest(sql=sSql):
                self.assertEqual(rows(sConfigs[sListener].mInstance, sSql), sRows)

    def test_a_topology_switched_off_has_no_rows(self):
        sConfig = instances(dict(CLUSTER, topology=False), 'OPEN', 'OPEN', 'OPEN')[0]
        self.assertEqual(rows(sConfig.mInstance, 'SELECT 1 FROM X$CONTROLFILE_CLUSTER_MEMBER@LOCAL, '
                                                 'X$CLUSTER_LOCATION@LOCAL'), [])

    def test_other_sql_is_handed_on(self):
        sConfig = instances(CLUSTER, 'OPEN')[0]
        self.assertIsNone(sConfig.mInstance.reply('SELECT 1 FROM DUAL'))


if __name__ == '__main__':
    unittest.main()
