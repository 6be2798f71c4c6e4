// RankingSql: the statements both databases run, written once. Parameters
// are numbered ($1, $2, ...) and appear first in ascending order, which both
// SQLite and PostgreSQL bind the same way. Only the schema differs (column
// types and identity columns), in each store's source.
#pragma once

namespace backend::sql {

// Most ranking requests repeat what is stored: those write nothing, so the
// readers' pages stay valid and the log does not grow.
constexpr const char* kUpdatePlayer =
    "UPDATE players SET emblem = $1, coin = $2, name = $3,"
    " fb_id = CASE WHEN $4 = '' THEN fb_id ELSE $4 END, updated_at = $5"
    " WHERE id = $6 AND (emblem <> $1 OR coin <> $2 OR name <> $3 OR ($4 <> '' AND fb_id <> $4))";
constexpr const char* kPlayerExists = "SELECT 1 FROM players WHERE id = $1";
constexpr const char* kPlayerRow = "SELECT emblem, coin, name, fb_id FROM players WHERE id = $1";
constexpr const char* kInsertPlayer =
    "INSERT INTO players (id, emblem, coin, name, fb_id, updated_at) VALUES ($1, $2, $3, $4, $5, $6)"
    " ON CONFLICT (id) DO NOTHING";
// The game sends every stage each time; an unchanged one is not written again.
constexpr const char* kUpsertStage =
    "INSERT INTO stage_emblems (player_id, station_id, emblems) VALUES ($1, $2, $3)"
    " ON CONFLICT (player_id, station_id) DO UPDATE SET emblems = excluded.emblems"
    " WHERE stage_emblems.emblems <> excluded.emblems";
constexpr const char* kStagesOf = "SELECT station_id, emblems FROM stage_emblems WHERE player_id = $1";
constexpr const char* kInsertLog =
    "INSERT INTO game_logs (player_id, station_id, emblems, delay, percent, satisfaction, coins, received_at)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8)";
// The orders match the indexes players_ranked_by_emblem and
// players_ranked_by_coin, which also hold the columns read: a top list is the
// first rows of an index, without a visit to the table.
constexpr const char* kTopByEmblem =
    "SELECT name, id, emblem, coin, fb_id FROM players ORDER BY emblem DESC, coin DESC, id LIMIT $1";
constexpr const char* kTopByCoin =
    "SELECT name, id, emblem, coin, fb_id FROM players ORDER BY coin DESC, emblem DESC, id LIMIT $1";
// A friend list holds the player and every player whose Facebook id is a
// known friend of theirs; a player without known friends has none.
constexpr const char* kFriendsByEmblem =
    "SELECT name, id, emblem, coin, fb_id FROM players"
    " WHERE $1 <> '' AND EXISTS (SELECT 1 FROM friends WHERE fb_id = $1)"
    " AND (fb_id = $1 OR fb_id IN (SELECT friend_fb_id FROM friends WHERE fb_id = $1))"
    " ORDER BY emblem DESC, coin DESC, id LIMIT $2";
constexpr const char* kFriendsByCoin =
    "SELECT name, id, emblem, coin, fb_id FROM players"
    " WHERE $1 <> '' AND EXISTS (SELECT 1 FROM friends WHERE fb_id = $1)"
    " AND (fb_id = $1 OR fb_id IN (SELECT friend_fb_id FROM friends WHERE fb_id = $1))"
    " ORDER BY coin DESC, emblem DESC, id LIMIT $2";
constexpr const char* kInsertFriend =
    "INSERT INTO friends (fb_id, friend_fb_id) VALUES ($1, $2) ON CONFLICT DO NOTHING";
constexpr const char* kCountPlayers = "SELECT COUNT(*) FROM players";
constexpr const char* kCountLogs = "SELECT COUNT(*) FROM game_logs";
constexpr const char* kAddMeta =
    "INSERT INTO backend_meta (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING";
constexpr const char* kSetMeta =
    "INSERT INTO backend_meta (name, value) VALUES ($1, $2)"
    " ON CONFLICT (name) DO UPDATE SET value = excluded.value";
constexpr const char* kGetMeta = "SELECT value FROM backend_meta WHERE name = $1";

}  // namespace backend::sql
