// Keys and values as rows: lookups by folded name, creation, enumeration and deletion.
#include "keys.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <inkw/codepage.h>
#include <winerror.h>

namespace inkw::registry {
namespace {

bool isLead(unsigned char c) { return cp932::isLeadByte(c); }

// What this process read, kept while its read state holds: outside a transaction until the
// machine's write generation moves (any write by any process), inside one until the transaction
// ends or this connection changes a row; and until the machine changes. Only found rows are kept.
// What was read outside transactions is kept apart from what a transaction read, so that a short
// transaction between two lookups does not cost the lookups their cache.
struct ReadCache {
    ReadState state;
    std::unordered_map<std::string, ValueRecord> values;
    std::unordered_map<std::string, KeyId> children;
    std::unordered_set<KeyId> keys;

    void clear() {
        values.clear();
        children.clear();
        keys.clear();
        state = {};
    }
};
ReadCache g_outside, g_inside;
bool g_cacheHooked = false;
constexpr size_t kCacheLimit = 4096;

ReadCache& cacheFor(const ReadState& g) { return g.transaction ? g_inside : g_outside; }

std::string cacheKey(KeyId key, std::string_view fold) {
    std::string k(reinterpret_cast<const char*>(&key), sizeof(key));
    k.append(fold);
    return k;
}

void clearCache() {
    g_outside.clear();
    g_inside.clear();
}

// The state under which a lookup may be answered from the cache (when it is usable).
ReadState cacheState() {
    if (!g_cacheHooked) {
        onRollback(clearCache);
        g_cacheHooked = true;
    }
    ReadState g = readState();
    ReadCache& c = cacheFor(g);
    if (!(g == c.state)) {
        c.clear();
        c.state = g;
    }
    return g;
}

// A row read under state `g` may be kept when the state still holds after the read.
bool mayKeep(const ReadState& g) {
    ReadCache& c = cacheFor(g);
    if (!g.usable() || !(readState() == g) || !(g == c.state)) return false;
    if (c.values.size() + c.children.size() + c.keys.size() > kCacheLimit) c.clear(), c.state = g;
    return true;
}

DWORD stepDone(Stmt& s) {
    int rc = s.step();
    return rc == SQLITE_DONE || rc == SQLITE_ROW ? ERROR_SUCCESS : errorFromSqlite(rc);
}

DWORD findChild(KeyId parent, std::string_view name, KeyId* out) {
    std::string fold = foldName(name);
    ReadState g = cacheState();
    std::string ck;
    if (g.usable()) {
        ck = cacheKey(parent, fold);
        if (auto it = cacheFor(g).children.find(ck); it != cacheFor(g).children.end()) {
            *out = it->second;
            return ERROR_SUCCESS;
        }
    }
    Stmt s("SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
    s.bind(1, parent).bind(2, fold);
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        *out = s.int64(0);
        if (mayKeep(g)) cacheFor(g).children.emplace(std::move(ck), *out);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_FILE_NOT_FOUND : errorFromSqlite(rc);
}

// After a miss: the key itself may be what is missing.
DWORD missOn(KeyId key, DWORD otherwise) { return keyExists(key) ? otherwise : ERROR_KEY_DELETED; }

DWORD touch(KeyId key) {
    Stmt s("UPDATE keys SET written = ?2 WHERE id = ?1");
    s.bind(1, key).bind(2, fileTimeNow());
    int rc = s.step();
    if (rc != SQLITE_DONE) return errorFromSqlite(rc);
    return sqlite3_changes(connection()) == 0 ? ERROR_KEY_DELETED : ERROR_SUCCESS;
}

}  // namespace

DWORD checkName(std::string_view name, NameKind kind) {
    size_t limit = kind == NameKind::Key ? kMaxKeyNameBytes : kMaxValueNameBytes;
    if (name.size() > limit) return ERROR_INVALID_PARAMETER;
    bool plain = true;
    for (unsigned char c : name) {
        if (c == '\0' || c == '\r' || c == '\n') return ERROR_INVALID_PARAMETER;
        if (c >= 0x80) plain = false;
    }
    if (plain) return ERROR_SUCCESS;
    // Invalid sequences decode to U+30FB and come back as its two bytes; a character with two
    // codes comes back as the one Windows writes. Either way the bytes differ.
    return cp932::fromUtf16(cp932::toUtf16(name)) == name ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

DWORD splitPath(std::string_view path, std::vector<std::string_view>* parts) {
    parts->clear();
    if (!path.empty() && path[0] == '\\') return ERROR_BAD_PATHNAME;
    size_t start = 0;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && isLead(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
            ++i;
            continue;
        }
        if (i == path.size() || path[i] == '\\') {
            if (i > start) parts->push_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return ERROR_SUCCESS;
}

bool keyExists(KeyId id) {
    ReadState g = cacheState();
    if (g.usable() && cacheFor(g).keys.count(id)) return true;
    Stmt s("SELECT 1 FROM keys WHERE id = ?1");
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) return false;
    if (mayKeep(g)) cacheFor(g).keys.insert(id);
    return true;
}

DWORD openPath(KeyId base, std::string_view path, KeyId* out) {
    std::vector<std::string_view> parts;
    if (DWORD e = splitPath(path, &parts)) return e;
    // Each step is its own lookup: a key deleted meanwhile gives the same answers as one deleted
    // just after the open (ERROR_KEY_DELETED from then on).
    KeyId cur = base;
    if (parts.empty()) return keyExists(cur) ? (*out = cur, ERROR_SUCCESS) : ERROR_KEY_DELETED;
    for (std::string_view part : parts) {
        KeyId next = 0;
        DWORD e = findChild(cur, part, &next);
        if (e == ERROR_FILE_NOT_FOUND && cur == base) return missOn(base, e);
        if (e) return e;
        cur = next;
    }
    *out = cur;
    return ERROR_SUCCESS;
}

DWORD createPath(KeyId base, std::string_view path, std::string_view keyClass, bool withClass, KeyId* out,
                 bool* created) {
    std::vector<std::string_view> parts;
    if (DWORD e = splitPath(path, &parts)) return e;
    *created = false;
    return writeTransaction([&]() -> DWORD {
        if (!keyExists(base)) return ERROR_KEY_DELETED;
        KeyId cur = base;
        bool madeLast = false;
        for (std::string_view part : parts) {
            KeyId next = 0;
            DWORD e = findChild(cur, part, &next);
            madeLast = false;
            if (e == ERROR_FILE_NOT_FOUND) {
                if (DWORD f = checkName(part, NameKind::Key)) return f;
                Stmt ins("INSERT INTO keys(parent, name, fold, written) VALUES(?1, ?2, ?3, ?4)");
                ins.bind(1, cur).bind(2, part).bind(3, foldName(part)).bind(4, fileTimeNow());
                if (DWORD f = stepDone(ins)) return f;
                next = sqlite3_last_insert_rowid(connection());
                if (DWORD f = touch(cur)) return f;
                madeLast = true;
            } else if (e) {
                return e;
            }
            cur = next;
        }
        if (madeLast && withClass) {
            Stmt s("UPDATE keys SET class = ?2 WHERE id = ?1");
            s.bind(1, cur).bind(2, keyClass);
            if (DWORD f = stepDone(s)) return f;
        }
        *created = madeLast;
        *out = cur;
        return ERROR_SUCCESS;
    });
}

DWORD getValue(KeyId key, std::string_view name, ValueRecord* out) {
    std::string fold = foldName(name);
    ReadState g = cacheState();
    std::string ck;
    if (g.usable()) {
        ck = cacheKey(key, fold);
        if (auto it = cacheFor(g).values.find(ck); it != cacheFor(g).values.end()) {
            *out = it->second;
            return ERROR_SUCCESS;
        }
    }
    Stmt s("SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2");
    s.bind(1, key).bind(2, fold);
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        out->name = s.blob(0);
        out->type = static_cast<DWORD>(s.int64(1));
        out->data = s.blob(2);
        if (mayKeep(g)) cacheFor(g).values.emplace(std::move(ck), *out);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE) return errorFromSqlite(rc);
    return missOn(key, ERROR_FILE_NOT_FOUND);
}

DWORD setValue(KeyId key, std::string_view name, DWORD type, std::string_view data) {
    if (DWORD e = checkName(name, NameKind::Value)) return e;
    return writeTransaction([&]() -> DWORD {
        if (DWORD e = touch(key)) return e;
        // An update in place keeps the value's position among the key's values.
        Stmt s(
            "INSERT INTO vals(key, name, fold, type, data) VALUES(?1, ?2, ?3, ?4, ?5) "
            "ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
        s.bind(1, key).bind(2, name).bind(3, foldName(name)).bind(4, type).bind(5, data);
        return stepDone(s);
    });
}

DWORD deleteValue(KeyId key, std::string_view name) {
    return writeTransaction([&]() -> DWORD {
        Stmt s("DELETE FROM vals WHERE key = ?1 AND fold = ?2");
        s.bind(1, key).bind(2, foldName(name));
        if (DWORD e = stepDone(s)) return e;
        if (sqlite3_changes(connection()) == 0) return missOn(key, ERROR_FILE_NOT_FOUND);
        return touch(key);
    });
}

namespace {

// A key's subkeys or values in their order, read in one pass, so that enumerating them by index
// costs one query for the whole walk instead of one "skip to the i-th" per index. A listing
// answers while the read state it was taken under holds.
template <typename Row>
struct Listing {
    ReadState state;
    std::vector<Row> rows;
};
template <typename Row>
struct Listings {
    std::unordered_map<KeyId, Listing<Row>> byKey;
    bool hooked = false;
};
Listings<KeyRecord> g_childListings;
Listings<ValueRecord> g_valueListings;
constexpr size_t kListingLimit = 64;

// The listing of `key` under the current read state, read afresh when it is stale; null when the
// state cannot be relied on (another process is writing), and the caller reads the one row.
template <typename Row, typename Read>
const std::vector<Row>* listing(Listings<Row>& all, KeyId key, Read read, DWORD* error) {
    if (!all.hooked) {
        onRollback([&all] { all.byKey.clear(); });
        all.hooked = true;
    }
    ReadState before = readState();
    if (!before.usable()) return nullptr;
    if (auto it = all.byKey.find(key); it != all.byKey.end() && it->second.state == before)
        return &it->second.rows;
    std::vector<Row> rows;
    if (DWORD e = read(&rows)) {
        *error = e;
        return nullptr;
    }
    if (readState() != before) return nullptr;
    if (all.byKey.size() >= kListingLimit) all.byKey.clear();
    Listing<Row>& l = all.byKey[key];
    l.state = before;
    l.rows = std::move(rows);
    return &l.rows;
}

KeyRecord keyRow(const Stmt& s) {
    return KeyRecord{std::string(s.blob(0)), std::string(s.blob(1)), s.int64(2)};
}

ValueRecord valueRow(const Stmt& s) {
    return ValueRecord{std::string(s.blob(0)), static_cast<DWORD>(s.int64(1)), std::string(s.blob(2))};
}

template <typename Row, typename Make>
DWORD readRows(Stmt& s, std::vector<Row>* out, Make make) {
    for (;;) {
        int rc = s.step();
        if (rc == SQLITE_DONE) return ERROR_SUCCESS;
        if (rc != SQLITE_ROW) return errorFromSqlite(rc);
        out->push_back(make(s));
    }
}

}  // namespace

DWORD childAt(KeyId key, DWORD index, KeyRecord* out) {
    DWORD error = ERROR_SUCCESS;
    const auto* rows = listing(
        g_childListings, key,
        [key](std::vector<KeyRecord>* all) {
            Stmt s("SELECT name, class, written FROM keys WHERE parent = ?1 ORDER BY fold");
            s.bind(1, key);
            return readRows(s, all, keyRow);
        },
        &error);
    if (error) return error;
    if (rows) {
        if (index >= rows->size()) return missOn(key, ERROR_NO_MORE_ITEMS);
        *out = (*rows)[index];
        return ERROR_SUCCESS;
    }
    Stmt s("SELECT name, class, written FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2");
    s.bind(1, key).bind(2, index);
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        *out = keyRow(s);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE) return errorFromSqlite(rc);
    return missOn(key, ERROR_NO_MORE_ITEMS);
}

DWORD valueAt(KeyId key, DWORD index, ValueRecord* out) {
    DWORD error = ERROR_SUCCESS;
    const auto* rows = listing(
        g_valueListings, key,
        [key](std::vector<ValueRecord>* all) {
            Stmt s("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id");
            s.bind(1, key);
            return readRows(s, all, valueRow);
        },
        &error);
    if (error) return error;
    if (rows) {
        if (index >= rows->size()) return missOn(key, ERROR_NO_MORE_ITEMS);
        *out = (*rows)[index];
        return ERROR_SUCCESS;
    }
    Stmt s("SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2");
    s.bind(1, key).bind(2, index);
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        *out = valueRow(s);
        return ERROR_SUCCESS;
    }
    if (rc != SQLITE_DONE) return errorFromSqlite(rc);
    return missOn(key, ERROR_NO_MORE_ITEMS);
}

DWORD visitChildValues(KeyId key, const ChildVisitor& child, const ValueVisitor& value) {
    Stmt s(
        "SELECT k.id, k.name, v.name, v.type, v.data FROM keys k LEFT JOIN vals v ON v.key = k.id "
        "WHERE k.parent = ?1 ORDER BY k.fold, v.id");
    s.bind(1, key);
    bool any = false;
    KeyId current = 0;
    for (;;) {
        int rc = s.step();
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return errorFromSqlite(rc);
        KeyId id = s.int64(0);
        if (!any || id != current) {
            child(s.blob(1));
            current = id;
            any = true;
        }
        // A subkey without values comes as one row without a value.
        if (!s.isNull(2)) value(s.blob(2), static_cast<DWORD>(s.int64(3)), s.blob(4));
    }
    return any ? ERROR_SUCCESS : missOn(key, ERROR_SUCCESS);
}

DWORD keyRecord(KeyId key, KeyRecord* out) {
    Stmt s("SELECT name, class, written FROM keys WHERE id = ?1");
    s.bind(1, key);
    int rc = s.step();
    if (rc == SQLITE_ROW) {
        out->name = s.blob(0);
        out->keyClass = s.blob(1);
        out->written = s.int64(2);
        return ERROR_SUCCESS;
    }
    return rc == SQLITE_DONE ? ERROR_KEY_DELETED : errorFromSqlite(rc);
}

DWORD keyInfo(KeyId key, KeyInfo* out) {
    return readTransaction([&]() -> DWORD {
        KeyRecord rec;
        if (DWORD e = keyRecord(key, &rec)) return e;
        out->keyClass = rec.keyClass;
        out->written = rec.written;
        {
            Stmt s(
                "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(class)), 0) "
                "FROM keys WHERE parent = ?1");
            s.bind(1, key);
            if (s.step() != SQLITE_ROW) return ERROR_REGISTRY_IO_FAILED;
            out->subKeys = static_cast<DWORD>(s.int64(0));
            out->maxSubKeyLen = static_cast<DWORD>(s.int64(1));
            out->maxClassLen = static_cast<DWORD>(s.int64(2));
        }
        Stmt s(
            "SELECT count(*), coalesce(max(length(name)), 0), coalesce(max(length(data)), 0) "
            "FROM vals WHERE key = ?1");
        s.bind(1, key);
        if (s.step() != SQLITE_ROW) return ERROR_REGISTRY_IO_FAILED;
        out->values = static_cast<DWORD>(s.int64(0));
        out->maxValueNameLen = static_cast<DWORD>(s.int64(1));
        out->maxValueLen = static_cast<DWORD>(s.int64(2));
        return ERROR_SUCCESS;
    });
}

DWORD deleteKey(KeyId key, DeleteScope scope) {
    if (key == kLocalMachineId || key == kUsersId) return ERROR_ACCESS_DENIED;
    return writeTransaction([&]() -> DWORD {
        Stmt parent("SELECT parent FROM keys WHERE id = ?1");
        parent.bind(1, key);
        int rc = parent.step();
        if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
        if (rc != SQLITE_ROW) return errorFromSqlite(rc);
        KeyId parentId = parent.int64(0);
        if (scope == DeleteScope::KeyOnly) {
            Stmt kids("SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
            kids.bind(1, key);
            if (kids.step() == SQLITE_ROW) return ERROR_ACCESS_DENIED;
        }
        Stmt vals(
            "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = "
            "sub.id) "
            "DELETE FROM vals WHERE key IN sub");
        vals.bind(1, key);
        if (DWORD e = stepDone(vals)) return e;
        Stmt keys(
            "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM keys k JOIN sub ON k.parent = "
            "sub.id) "
            "DELETE FROM keys WHERE id IN sub");
        keys.bind(1, key);
        if (DWORD e = stepDone(keys)) return e;
        DWORD e = touch(parentId);
        return e == ERROR_KEY_DELETED ? ERROR_SUCCESS : e;
    });
}

}  // namespace inkw::registry
