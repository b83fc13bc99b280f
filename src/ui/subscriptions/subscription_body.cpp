/*
 * Turns the form's fields into the JSON object sent for a subscription, writing a missing id as
 * null.
 */
#include "subscription_body.h"

namespace mirvo {

namespace {

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

} // namespace

Json subscriptionBody(const SubscriptionFields &fields)
{
    Json body = Json::object();
    body["name"] = fields.name.trimmed().toStdString();
    body["amountCents"] = fields.amountCents;
    body["intervalMonths"] = fields.intervalMonths;
    body["firstChargeDate"] = fields.firstChargeDate.toStdString();
    body["accountId"] = textOrNull(fields.accountId);
    body["categoryId"] = textOrNull(fields.categoryId);
    body["notes"] = fields.notes.trimmed().toStdString();
    // A new subscription leaves out cancelledAt altogether; an edited one always has the key, null
    // when no date is set.
    if (fields.editing)
        body["cancelledAt"] = textOrNull(fields.cancelledAt);
    return body;
}

} // namespace mirvo
