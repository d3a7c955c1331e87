/*
 * Fetches the game categories once and answers later calls from a static that holds no value until
 * a request has succeeded.
 */
#include "duels/category_list.h"

#include "api/api_client.h"
#include "api/api_error.h"
#include "ui/values/json_values.h"

#include <optional>

namespace {

std::optional<CategoryList> &kept()
{
    static std::optional<CategoryList> list;
    return list;
}

} // namespace

QCoro::Task<CategoryList> loadGameCategories()
{
    if (kept())
        co_return CategoryList(*kept());
    QJsonValue answer;
    try {
        answer = co_await ApiClient::instance().get(
            QStringLiteral("categories"), ApiQuery {{QStringLiteral("all"), 1}, {QStringLiteral("games"), 1}});
    } catch (const ApiError &e) {
        if (e.status == 0 || e.status == 401)
            co_return CategoryList {};
        throw;
    }
    CategoryList list {asMapItems(answer)};
    // Reached only when nothing was thrown. An empty list is kept as well: the optional tells it
    // from no list at all.
    kept() = list;
    co_return list;
}

void resetGameCategories()
{
    kept().reset();
}
