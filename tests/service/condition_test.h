#pragma once

#include <memory>
#include <QObject>

class TestService;
class TestClient;

// The condition language end to end: every condition text the program sends, evaluated by the
// real service over HTTP against a fixture of records, paged two records at a time; and
// conditions that must be refused.
class ConditionTest : public QObject
{
    Q_OBJECT

public:
    ConditionTest();
    ~ConditionTest() override;

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void filters_data();
    void filters();
    void refused_data();
    void refused();
    void injectedValueIsPlainText();

private:
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<TestClient> m_client;
};
