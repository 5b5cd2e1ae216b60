// The IPP requests of the stand-in, through libcups. Every exchange opens its own connection
// (bounded by the timeout) and gives up when no answer comes in time or the watcher stops, so a
// slow or vanished printer never holds a caller longer than the timeout. A printer may say
// anything: counts, lists and texts are bounded before they are kept.
#include "ipp_client.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include <cups/cups.h>
#include <cups/pwg.h>

namespace stathub::ipp {
namespace {

using Clock = std::chrono::steady_clock;

// The cap holds for each list by itself, and what a printer sends beyond it is dropped without an
// error.
constexpr std::size_t kMaxEntries = 64;  // trays, media, markers, reasons
constexpr std::size_t kMaxJobs = 1000;
// Counted in bytes. It also bounds the raw tray text before it is split into pairs.
constexpr std::size_t kMaxText = 1024;

// A null, which libcups gives for a value that is not text, becomes an empty string. The result is
// a copy, so it stays valid after the response it came from is deleted.
std::string bounded(const char* s) {
    if (!s) return {};
    std::string t(s, strnlen(s, kMaxText));
    return t;
}

// No password is ever asked for: a printer that wants one refuses us.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

// Every status code below 0x0100 is a success of some kind.
bool succeeded(ipp_status_t status) { return status < 0x0100; }

// An answer without the attribute gives a count of 0, and so false.
bool hasOperation(ipp_attribute_t* ops, int op) {
    for (int i = 0, n = ippGetCount(ops); i < n; ++i)
        if (ippGetInteger(ops, i) == op) return true;
    return false;
}

// "type=sheetFeedAutoRemovableTray;mediafeed=0;...;level=100;status=0;name=main;"
Tray parseTray(const char* data, int size) {
    Tray t;
    // The value is an octet string with a length and no promised terminator, so the size is passed
    // on explicitly. Clamping keeps a negative size from turning into a huge unsigned one.
    std::string text(data, std::size_t(std::clamp(size, 0, int(kMaxText))));
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find(';', at);
        // The last pair may lack its semicolon. With "level=100;name=main" the first pair ends at
        // 9 and the next starts at 10; no further semicolon is found, so end becomes 19, at
        // becomes 20, and the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(at, end - at);
        at = end + 1;
        std::size_t eq = pair.find('=');
        // Pieces without an equals sign, including the empty one between two semicolons, are
        // skipped and do not spoil the rest.
        if (eq == std::string::npos) continue;
        // Only the first equals sign splits, so a value may contain others. When a key comes
        // twice, the later value wins.
        std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        auto number = [&](int fallback) {
            char* stop = nullptr;
            long v = std::strtol(value.c_str(), &stop, 10);
            // The whole value must be a number: "80" gives 80, "80%" stops at the percent sign and
            // gives the fallback, and "-7" is raised to -3. The test for empty is needed because
            // strtol stops at the terminator there too, which would otherwise read as 0.
            return stop && *stop == 0 && !value.empty() ? int(std::clamp(v, -3L, 1000000L)) : fallback;
        };
        if (key == "name")
            t.name = value;
        else if (key == "type")
            t.type = value;
        else if (key == "level")
            t.level = number(-2);
        else if (key == "maxcapacity")
            t.maxCapacity = number(-2);
    }
    return t;
}

ReadyMedia parseMedia(ipp_t* col) {
    ReadyMedia m;
    if (!col) return m;
    // IPP_TAG_ZERO matches a value of whatever type, since printers may send these names as
    // keywords or as names.
    if (ipp_attribute_t* a = ippFindAttribute(col, "media-source", IPP_TAG_ZERO))
        m.source = bounded(ippGetString(a, 0, nullptr));
    if (ipp_attribute_t* a = ippFindAttribute(col, "media-size-name", IPP_TAG_ZERO))
        m.sizeName = bounded(ippGetString(a, 0, nullptr));
    // Only a printer that gives no size name is worked out from its dimensions. They are in
    // hundredths of a millimetre, as pwgMediaForSize expects: 21000 by 29700 gives the A4 name.
    if (m.sizeName.empty())
        if (ipp_attribute_t* size = ippFindAttribute(col, "media-size", IPP_TAG_BEGIN_COLLECTION)) {
            ipp_t* s = ippGetCollection(size, 0);
            // Only plain integers are taken. A custom size given as a range is not found here, and
            // the size name stays empty.
            ipp_attribute_t* x = ippFindAttribute(s, "x-dimension", IPP_TAG_INTEGER);
            ipp_attribute_t* y = ippFindAttribute(s, "y-dimension", IPP_TAG_INTEGER);
            if (x && y)
                if (pwg_media_t* p = pwgMediaForSize(ippGetInteger(x, 0), ippGetInteger(y, 0)))
                    m.sizeName = bounded(p->pwg);
        }
    return m;
}

// Reads one job and moves attr along as it goes, leaving it on the first attribute that is not
// part of the job, or null at the end. ippNextAttribute follows the response's own cursor, so attr
// must be where that cursor stands, and nothing may search the response in between.
Job readJob(ipp_attribute_t*& attr, ipp_t* response) {
    Job j;
    for (; attr && ippGetGroupTag(attr) == IPP_TAG_JOB; attr = ippNextAttribute(response)) {
        const char* name = ippGetName(attr);
        // A nameless attribute separates two jobs. Stopping here keeps the next job's values from
        // overwriting this one's; the caller steps over it.
        if (!name) break;
        // Unknown names are passed over. Numbers are forced into range before they are kept: a
        // job-state of 12 becomes 9, one of 0 becomes 3, and negative page counts become 0.
        if (!std::strcmp(name, "job-id"))
            j.id = ippGetInteger(attr, 0);
        else if (!std::strcmp(name, "job-name"))
            j.name = bounded(ippGetString(attr, 0, nullptr));
        else if (!std::strcmp(name, "job-originating-user-name"))
            j.owner = bounded(ippGetString(attr, 0, nullptr));
        else if (!std::strcmp(name, "job-state"))
            j.state = JobState(std::clamp(ippGetInteger(attr, 0), 3, 9));
        else if (!std::strcmp(name, "job-impressions"))
            j.pages = std::max(0, ippGetInteger(attr, 0));
        else if (!std::strcmp(name, "job-impressions-completed"))
            j.pagesDone = std::max(0, ippGetInteger(attr, 0));
        else if (!std::strcmp(name, "job-state-reasons"))
            for (int i = 0, n = ippGetCount(attr); i < n; ++i) {
                const char* r = ippGetString(attr, i, nullptr);
                // Either reason is enough, whatever job-state says at the same moment.
                if (r &&
                    (!std::strcmp(r, "processing-to-stop-point") || !std::strcmp(r, "job-canceled-by-user")))
                    j.stopping = true;
            }
    }
    return j;
}

}  // namespace

// The problem text is left out, so a failure that is merely worded differently is no change. Lists
// compare in order, so the same reasons in another order do count as one. A new field that should
// be noticed has to be added here.
bool Observation::sameAs(const Observation& o) const {
    return presence == o.presence && state == o.state && reasons == o.reasons && accepting == o.accepting &&
           queuedJobs == o.queuedJobs && trays == o.trays && ready == o.ready && markers == o.markers &&
           twoSided == o.twoSided && notifications == o.notifications && jobControl == o.jobControl &&
           jobs == o.jobs;
}

// Whatever is rejected returns the untouched default Address, which Exchange later tests with
// valid() before it connects.
Address parseUri(const std::string& uri) {
    char scheme[32], user[256], host[256], resource[1024];
    int port = 0;
    Address a;
    // With the whole URI shorter than the resource buffer, the path always fits.
    if (uri.size() >= 1024) return a;
    if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user, host,
                        sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK)
        return a;
    // strcmp gives 0 on a match, so this rejects only when the scheme is neither of the two.
    if (std::strcmp(scheme, "ipp") && std::strcmp(scheme, "ipps")) return a;
    if (!*host || port <= 0 || port > 65535) return a;
    a.scheme = scheme;
    a.host = host;
    a.port = port;
    // A URI that ends after the host still needs a path for the HTTP request.
    a.resource = *resource ? resource : "/";
    return a;
}

// One connection and the requests made on it, ended by the timeout or by the watcher's stop.
struct IppClient::Exchange {
    // If a step fails, http stays null and problem says why. The object can still be used: send()
    // then just frees the request and returns null, so callers need no check of their own after
    // construction.
    Exchange(IppClient& c) : client(c), deadline(Clock::now() + std::chrono::milliseconds(c.timeoutMs_)) {
        // libcups keeps this callback per thread, so it is set for each exchange on whichever
        // thread runs it.
        cupsSetPasswordCB2(noPassword, nullptr);
        if (!c.address_.valid()) {
            problem = "not an ipp:// or ipps:// address";
            return;
        }
        // The name is looked up once; again only after a connection failed.
        if (!c.addresses_)
            c.addresses_ =
                httpAddrGetList(c.address_.host.c_str(), AF_UNSPEC, std::to_string(c.address_.port).c_str());
        if (!c.addresses_) {
            problem = "the printer's name is not known";
            return;
        }
        // The address list stays with the client and is used again by the next exchange. An ipps
        // address insists on encryption from the start, while ipp encrypts only if the printer
        // requires it.
        http =
            httpConnect2(c.address_.host.c_str(), c.address_.port, c.addresses_, AF_UNSPEC,
                         c.address_.scheme == "ipps" ? HTTP_ENCRYPTION_ALWAYS : HTTP_ENCRYPTION_IF_REQUESTED,
                         1, c.timeoutMs_, nullptr);
        if (!http) {
            problem = std::string("no connection: ") + cupsLastErrorString();
            // The printer may have moved to another address, so the list is dropped. The pointer
            // must be cleared as well, because both the next exchange and the client's destructor
            // go by it.
            httpAddrFreeList(c.addresses_);
            c.addresses_ = nullptr;
            return;
        }
        // While no data comes, libcups calls keepWaiting about every tenth of a second, which is
        // how soon a stop or wake is noticed. It holds this pointer, so an Exchange must stay
        // where it was built.
        httpSetTimeout(http, 0.1, keepWaiting, this);
    }
    ~Exchange() {
        if (http) httpClose(http);
    }
    // Waits for one more answer until the deadline (now plus extraMs for a long wait).
    void allow(int extraMs) {
        // The deadline is set anew, not extended: with a timeout of 5000 and extraMs of 30000 it
        // lies 35 seconds from now, however much of the old one was left.
        deadline = Clock::now() + std::chrono::milliseconds(client.timeoutMs_ + extraMs);
    }

    // Returns 1 to go on waiting and 0 to give up. Stop is looked at first, so it ends the wait
    // even when a wake is pending.
    static int keepWaiting(http_t*, void* data) {
        auto* e = static_cast<Exchange*>(data);
        if (e->client.stop_ && e->client.stop_->load()) return 0;
        // Wake counts only for an exchange that marked itself wakeable, so it cannot break off an
        // ordinary query or job command. Setting woken lets the caller tell this from a printer
        // that failed.
        if (e->wakeable && e->client.wake_ && e->client.wake_->load()) {
            e->woken = true;
            return 0;
        }
        return Clock::now() < e->deadline ? 1 : 0;
    }

    // ippNewRequest puts charset and language first and printer-uri follows, the order IPP
    // demands. Callers add their own attributes after these. The request is theirs until send()
    // takes it.
    ipp_t* newRequest(ipp_op_t op, const std::string& user = {}) const {
        ipp_t* r = ippNewRequest(op);
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, client.uri_.c_str());
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                     user.empty() ? "inkwarden" : user.c_str());
        return r;
    }

    // Sends the request (which it frees); the answer, or null with presence and problem set.
    ipp_t* send(ipp_t* request) {
        // The request is freed here too, so callers never have to, whichever way send() ends.
        if (!http) {
            ippDelete(request);
            return nullptr;
        }
        ipp_t* response = cupsDoRequest(http, request, client.address_.resource.c_str());
        http_status_t status = httpGetStatus(http);
        // The HTTP status decides: 404 means a printer or server that spoke and is told as
        // Refusing, while -1 for a failed transfer is told as NotAnswering.
        if (!response) {
            // An HTTP error, or an answer that is not IPP, comes from a printer that is there.
            presence = status >= HTTP_STATUS_OK && status != HTTP_STATUS_ERROR ? Presence::Refusing
                                                                               : Presence::NotAnswering;
            problem = std::string("no IPP answer: ") + cupsLastErrorString();
            return nullptr;
        }
        // An IPP answer with an error status also counts as Answering here. Callers check the IPP
        // status themselves and must delete the response.
        presence = Presence::Answering;
        return response;
    }

    IppClient& client;
    Clock::time_point deadline;
    http_t* http = nullptr;
    // Starts as NotAnswering, so a connection that never came about is reported that way without
    // further work.
    Presence presence = Presence::NotAnswering;
    std::string problem;
    bool wakeable = false, woken = false;
};

IppClient::IppClient(std::string uri, int timeoutMs, const std::atomic<bool>* stop,
                     const std::atomic<bool>* wake)
    : uri_(std::move(uri)),
      address_(parseUri(uri_)),
      timeoutMs_(std::max(1, timeoutMs)),
      stop_(stop),
      wake_(wake) {}

// The looked-up addresses outlive the single exchanges, so they are freed here.
IppClient::~IppClient() {
    if (addresses_) httpAddrFreeList(addresses_);
}

namespace {

const char* const kBriefAttributes[] = {"printer-state", "printer-state-reasons", "printer-is-accepting-jobs",
                                        "queued-job-count"};
// Has to stay in step with what readPrinter and lookFully read: an attribute not asked for here
// may be missing from the answer, and its field then keeps its default.
const char* const kFullAttributes[] = {
    "printer-state",    "printer-state-reasons", "printer-is-accepting-jobs",
    "queued-job-count", "printer-input-tray",    "media-col-ready",
    "marker-names",     "marker-types",          "marker-levels",
    "sides-supported",  "operations-supported"};
// The names readJob understands; a new one belongs in both places.
const char* const kJobAttributes[] = {"job-id",
                                      "job-name",
                                      "job-originating-user-name",
                                      "job-state",
                                      "job-state-reasons",
                                      "job-impressions",
                                      "job-impressions-completed"};

// The count is taken from the array's type, so it cannot drift from the list.
template <std::size_t N>
void requestAttributes(ipp_t* r, const char* const (&names)[N]) {
    ippAddStrings(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(N), nullptr, names);
}

// Shared by the brief and the full look. An attribute that is missing or of another type leaves
// its field at the default.
void readPrinter(ipp_t* response, Observation& o) {
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state", IPP_TAG_ENUM)) {
        int s = ippGetInteger(a, 0);
        // Unlike job-state, a value outside 3 to 5 is not pulled to the nearest one but becomes
        // Unknown.
        o.state = s >= 3 && s <= 5 ? State(s) : State::Unknown;
    }
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-reasons", IPP_TAG_KEYWORD))
        for (int i = 0, n = ippGetCount(a); i < n && o.reasons.size() < kMaxEntries; ++i) {
            std::string r = bounded(ippGetString(a, i, nullptr));
            // IPP sends "none" when there is no reason; dropping it makes an empty list mean just
            // that.
            if (!r.empty() && r != "none") o.reasons.push_back(r);
        }
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
        o.accepting = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response, "queued-job-count", IPP_TAG_INTEGER))
        o.queuedJobs = std::max(0, ippGetInteger(a, 0));
}

}  // namespace

Observation IppClient::lookBriefly() {
    Observation o;
    Exchange e(*this);
    ipp_t* r = e.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    requestAttributes(r, kBriefAttributes);
    ipp_t* response = e.send(r);
    o.presence = e.presence;
    o.problem = e.problem;
    if (!response) return o;
    // An answer with an error status has no attributes worth reading, so only the refusal is
    // recorded.
    if (!succeeded(ippGetStatusCode(response))) {
        o.presence = Presence::Refusing;
        o.problem = std::string("the printer refused: ") + ippErrorString(ippGetStatusCode(response));
    } else {
        readPrinter(response, o);
    }
    ippDelete(response);
    return o;
}

// Makes two requests on one connection, first the printer's attributes and then its jobs. Asking
// for everything changes only what the printer sends; the same attributes are kept either way.
Observation IppClient::lookFully(bool everything) {
    Observation o;
    Exchange e(*this);
    ipp_t* r = e.newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    if (everything)
        ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
    else
        requestAttributes(r, kFullAttributes);
    ipp_t* response = e.send(r);
    o.presence = e.presence;
    o.problem = e.problem;
    if (!response) return o;
    if (!succeeded(ippGetStatusCode(response))) {
        o.presence = Presence::Refusing;
        o.problem = std::string("the printer refused: ") + ippErrorString(ippGetStatusCode(response));
        ippDelete(response);
        return o;
    }
    readPrinter(response, o);
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-input-tray", IPP_TAG_STRING))
        for (int i = 0, n = ippGetCount(a); i < n && o.trays.size() < kMaxEntries; ++i) {
            int size = 0;
            const void* data = ippGetOctetString(a, i, &size);
            // Each value describes one tray. A value without data is skipped, so positions in
            // trays need not match the printer's own.
            if (data) o.trays.push_back(parseTray(static_cast<const char*>(data), size));
        }
    if (ipp_attribute_t* a = ippFindAttribute(response, "media-col-ready", IPP_TAG_BEGIN_COLLECTION))
        for (int i = 0, n = ippGetCount(a); i < n && o.ready.size() < kMaxEntries; ++i)
            o.ready.push_back(parseMedia(ippGetCollection(a, i)));
    ipp_attribute_t* names = ippFindAttribute(response, "marker-names", IPP_TAG_ZERO);
    ipp_attribute_t* types = ippFindAttribute(response, "marker-types", IPP_TAG_ZERO);
    ipp_attribute_t* levels = ippFindAttribute(response, "marker-levels", IPP_TAG_INTEGER);
    // The three lists go together by index; a printer giving lists of other lengths has markers only
    // as far as all three reach.
    int markers = std::min({names ? ippGetCount(names) : 0, types ? ippGetCount(types) : 0,
                            levels ? ippGetCount(levels) : 0, int(kMaxEntries)});
    // With 4 names, 4 types and 3 levels, three markers are kept. Levels are held between -3 and
    // 100, so 130 becomes 100.
    for (int i = 0; i < markers; ++i)
        o.markers.push_back({bounded(ippGetString(names, i, nullptr)),
                             bounded(ippGetString(types, i, nullptr)),
                             std::clamp(ippGetInteger(levels, i), -3, 100)});
    // The prefix covers both two-sided-long-edge and two-sided-short-edge.
    if (ipp_attribute_t* a = ippFindAttribute(response, "sides-supported", IPP_TAG_KEYWORD))
        for (int i = 0, n = ippGetCount(a); i < n; ++i)
            if (const char* s = ippGetString(a, i, nullptr); s && !std::strncmp(s, "two-sided", 9))
                o.twoSided = true;
    if (ipp_attribute_t* ops = ippFindAttribute(response, "operations-supported", IPP_TAG_ENUM)) {
        // Both are needed, one to subscribe and one to fetch the events. Likewise, holding a job
        // is offered only where it can be released again.
        o.notifications = hasOperation(ops, IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS) &&
                          hasOperation(ops, IPP_OP_GET_NOTIFICATIONS);
        o.jobControl = hasOperation(ops, IPP_OP_HOLD_JOB) && hasOperation(ops, IPP_OP_RELEASE_JOB);
    }
    // Everything kept so far was copied, so the response can go before the variable is used for
    // the jobs.
    ippDelete(response);

    // The jobs, on the same connection.
    r = e.newRequest(IPP_OP_GET_JOBS);
    ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    requestAttributes(r, kJobAttributes);
    // Gives the second request a full timeout of its own, so the whole look may last longer than
    // one.
    e.allow(0);
    response = e.send(r);
    // What was read about the printer stays in the observation; only presence and problem are
    // replaced.
    if (!response || !succeeded(ippGetStatusCode(response))) {
        // A printer that tells its state but not its jobs is only half there: told as refusing.
        o.presence = response ? Presence::Refusing : e.presence;
        o.problem = response ? std::string("Get-Jobs refused: ") + ippErrorString(ippGetStatusCode(response))
                             : e.problem;
        if (response) ippDelete(response);
        return o;
    }
    // The loop has no step of its own, since readJob moves the cursor. Attributes before the first
    // job, such as charset and language, are skipped one by one.
    for (ipp_attribute_t* a = ippFirstAttribute(response); a && o.jobs.size() < kMaxJobs;) {
        if (ippGetGroupTag(a) != IPP_TAG_JOB) {
            a = ippNextAttribute(response);
            continue;
        }
        Job j = readJob(a, response);
        if (j.id > 0) o.jobs.push_back(std::move(j));
        // Without this step, a separator that still counted as part of the job group would make
        // readJob return at once, and the loop would never end.
        if (a && !ippGetName(a)) a = ippNextAttribute(response);  // the separator between jobs
    }
    ippDelete(response);
    return o;
}

// There are three outcomes: done, refused by the printer, or no usable answer, where only problem
// is filled and refused follows the presence. An empty user sends the program's own name.
CommandResult IppClient::jobCommand(int op, int jobId, const std::string& user) {
    CommandResult c;
    Exchange e(*this);
    ipp_t* r = e.newRequest(ipp_op_t(op), user);
    ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
    ipp_t* response = e.send(r);
    if (!response) {
        c.refused = e.presence == Presence::Refusing;
        c.problem = e.problem;
        return c;
    }
    ipp_status_t status = ippGetStatusCode(response);
    // The status is already copied and the texts below are looked up from codes, so nothing needs
    // the response any more.
    ippDelete(response);
    c.done = succeeded(status);
    c.refused = !c.done;
    if (!c.done) c.problem = std::string(ippOpString(ipp_op_t(op))) + " refused: " + ippErrorString(status);
    return c;
}

CommandResult IppClient::cancelJob(int jobId, const std::string& user) {
    return jobCommand(IPP_OP_CANCEL_JOB, jobId, user);
}
CommandResult IppClient::holdJob(int jobId, const std::string& user) {
    return jobCommand(IPP_OP_HOLD_JOB, jobId, user);
}
CommandResult IppClient::releaseJob(int jobId, const std::string& user) {
    return jobCommand(IPP_OP_RELEASE_JOB, jobId, user);
}

// Returns the subscription's id, or 0 if there was no answer, a refusal or no usable id. The
// events are to be fetched with waitForEvents, and the lease is in seconds.
int IppClient::subscribe(int leaseSeconds) {
    static const char* const kEvents[] = {"printer-state-changed", "printer-config-changed", "job-created",
                                          "job-completed",         "job-state-changed",      "job-progress"};
    Exchange e(*this);
    ipp_t* r = e.newRequest(IPP_OP_CREATE_PRINTER_SUBSCRIPTIONS);
    ippAddString(r, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-pull-method", nullptr, "ippget");
    ippAddStrings(r, IPP_TAG_SUBSCRIPTION, IPP_TAG_KEYWORD, "notify-events", int(std::size(kEvents)), nullptr,
                  kEvents);
    ippAddInteger(r, IPP_TAG_SUBSCRIPTION, IPP_TAG_INTEGER, "notify-lease-duration", leaseSeconds);
    ipp_t* response = e.send(r);
    if (!response) return 0;
    int id = 0;
    if (succeeded(ippGetStatusCode(response)))
        if (ipp_attribute_t* a = ippFindAttribute(response, "notify-subscription-id", IPP_TAG_INTEGER))
            id = std::max(0, ippGetInteger(a, 0));
    ippDelete(response);
    // Events of a new subscription are numbered from 1, so the count kept from an earlier one must
    // not carry over.
    sequence_ = 1;
    return id;
}

// Returns 1 when events came, 0 when none did or the wait was woken, and -1 when the exchange
// failed, was stopped or was refused. The events themselves are not kept: they only say that it is
// time to look again.
int IppClient::waitForEvents(int subscriptionId, int waitMs) {
    Exchange e(*this);
    ipp_t* r = e.newRequest(IPP_OP_GET_NOTIFICATIONS);
    ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-ids", subscriptionId);
    // Asks for events from this number on, so those already counted are not sent again.
    ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-sequence-numbers", sequence_);
    ippAddBoolean(r, IPP_TAG_OPERATION, "notify-wait", 1);
    // The printer may hold its answer back until something happens, so the wait is added to the
    // ordinary timeout.
    e.allow(waitMs);
    e.wakeable = true;
    ipp_t* response = e.send(r);
    if (!response) return e.woken ? 0 : -1;
    ipp_status_t status = ippGetStatusCode(response);
    int events = 0;
    for (ipp_attribute_t* a = ippFindAttribute(response, "notify-sequence-number", IPP_TAG_INTEGER); a;
         a = ippFindNextAttribute(response, "notify-sequence-number", IPP_TAG_INTEGER)) {
        // After events 5, 6 and 7 the next request asks from 8. Taking the maximum keeps an event
        // that comes out of order from moving the number back.
        sequence_ = std::max(sequence_, ippGetInteger(a, 0) + 1);
        ++events;
    }
    ippDelete(response);
    if (!succeeded(status)) return -1;
    return events ? 1 : 0;
}

// The result is not reported. If the request does not get through, the subscription ends with its
// lease.
void IppClient::unsubscribe(int subscriptionId) {
    Exchange e(*this);
    ipp_t* r = e.newRequest(IPP_OP_CANCEL_SUBSCRIPTION);
    ippAddInteger(r, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "notify-subscription-id", subscriptionId);
    if (ipp_t* response = e.send(r)) ippDelete(response);
}

}  // namespace stathub::ipp
