#pragma once

#include "db/question.h"
#include "pet/pet_question.h"
#include "pet/pet_state.h"

#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A pet_state answer, and whether it came from the response cache instead of the server.
struct PetStateReply {
    PetState state;
    bool fromCache = false;
};

// The one road by which the app changes the signed-in user's pet, and the pet's questions.
//
// Actions: note {event}, sleep {action}, feed {food}, wash, gift and customize go to the server
// as pet_<action> (POST, the arguments as body, the whole pet map as answer), which is published
// through the PetStore. When the server cannot be reached (status 0 or a time-out) the action
// waits in the user's queue qv_pet_queue_<uid> ({a, args, at} with at in milliseconds, oldest
// first, the newest 200 kept) and changes the pet on the device through applyPetEvent; learn
// {correct} is only ever queued. The queue is sent, oldest first, before the next action or
// fetch; an action or fetch that meets a running flush waits for it, so the server sees actions
// in the order they were made.
//
// Everything queued and published belongs to PetStore::userId() as it was when the call began:
// a user switch on the way stops a flush and keeps an older answer out of the new user's store.
// All static, on the UI thread.
class PetService {
public:
    // The server action of a pet action, none for learn and unknown actions.
    static std::optional<QString> serverAction(const QString &action);

    // Runs one of the six server actions. Result: the server's pet, or the pet changed on the
    // device when the server cannot be reached. Throws the server's ApiError when it refuses the
    // action (nothing is queued then), the no-connection ApiError when offline without a user,
    // and std::invalid_argument, without any request, for an action with no server action.
    static QCoro::Task<PetState> act(QString action, QJsonObject args);
    // Queues the action for the held user and applies it to the held pet (or the defaults), then
    // publishes the result. Throws the no-connection ApiError when no user is held, and the
    // server's refusal (400 pet_not_hungry for a feed at food 88 or more, pet_clean_already for a
    // wash above clean 88) without queuing anything; act's offline path does the same.
    static QCoro::Task<PetState> actOffline(QString action, QJsonObject args);
    // Posts one action and publishes a non-empty answer; none, without a request, for an action
    // with no server action.
    static QCoro::Task<std::optional<PetState>> callServer(QString action, QJsonObject args);
    // Sends the held user's queue, oldest first. An entry leaves the queue when the server took it
    // or refused it (or it has no server action, or cannot be read); on no connection, a time-out,
    // a 401 or a 5xx it stays first and the flush stops quietly. Never throws.
    static QCoro::Task<void> flushQueue();
    // The held user's queue (or that user's); a text that is no list is kept aside and reads as
    // empty (loadStoredQueue), elements that are no objects are left out. Never throws.
    static QList<QJsonObject> loadQueue();
    static QList<QJsonObject> loadQueue(qint64 userId);
    // Stores the queue; false when it could not be written (no user, or the write failed).
    static bool saveQueue(const QList<QJsonObject> &entries);
    static bool saveQueue(qint64 userId, const QList<QJsonObject> &entries);
    static QString queueKey(qint64 userId);

    // Sends the queue, then asks the server for the pet (pet_state with the local hour h). A fresh
    // answer with a pet is published; one served from the response cache only while the store
    // holds no pet, so an old answer never covers a newer pet. Throws what the request throws.
    static QCoro::Task<PetStateReply> fetchState(int hour);

    // The weather of a typed place (q) or of a stored city (lat, lon and its name): GET weather,
    // the answer's data as a map (empty when it is no map). Throws what the request throws.
    static QCoro::Task<QJsonObject> fetchWeather(QString q);
    static QCoro::Task<QJsonObject> fetchWeather(double lat, double lon, QString name);

    // Another user's pet with its owner and guest book (pet_visit): with no text a GET for the
    // user, with a text a POST signing the guest book ({user, text}; the caller trims it). The
    // answer's data as a map (empty when it is no map); throws what the request throws. Never
    // queued: a guest-book entry that cannot be sent stays with the visitor.
    static QCoro::Task<QJsonObject> visit(qint64 userId, std::optional<QString> text = std::nullopt);

    // The care actions of the pet home.
    static QCoro::Task<PetState> feed(QString food);
    static QCoro::Task<PetState> wash();
    static QCoro::Task<PetState> setSleep(bool wasAsleep);
    static QCoro::Task<PetState> gift();
    static QCoro::Task<PetState> note(QString event);

    // --- Questions (pet_question, pet_answer) ---

    // What an offline question needs to be graded.
    struct OfflineAnswer {
        Question question;
        int correctIndex = -1;
    };
    // Offline tokens of this run and their questions; only ever added to.
    static QHash<QString, OfflineAnswer> &offlineAnswers();

    // Asks the server for a question (lang for the translations; word for a word question).
    // Without a live answer (no connection, a time-out, or an answer from the response cache,
    // whose token the server would no longer grade) a question from a downloaded pack is given;
    // with none of those either, the failure (the no-connection ApiError for a cached answer).
    // Other server failures pass on unchanged.
    static QCoro::Task<PetQuestion> askQuestion(QString lang, bool word = false);
    // A choice question from the local bank, of the held level (PetStore::level, else the app's
    // current level) when it is downloaded, else of the lowest downloaded level; none without a
    // pack, without an open database, or without a choice question of two options or more.
    static std::optional<PetQuestion> offlineQuestion(const QString &lang);
    // Grades an answer: an offline token on the device, any other on the server (pet_answer; a
    // pet in the answer is published).
    static QCoro::Task<PetAnswerResult> answer(QString token, int choice, QString lang);
    // Grades an offline token: records the answer locally and queues a learn action. Throws the
    // no-connection ApiError for an unknown token.
    static QCoro::Task<PetAnswerResult> answerOffline(QString token, int choice, QString lang);
};

// "offline:<question id>:<microseconds>" tokens are graded on the device.
bool isOfflinePetToken(const QString &token);
