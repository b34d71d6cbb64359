/*
 * Parses a filter text such as "[Qty] > 5 AND Name = 'abc*'" into a tree of Nodes, binds the tree
 * to a RecordSet's fields and evaluates it for one record at a time. A Lexer hands Tokens to a
 * recursive-descent Parser, which builds the tree in the constructor and raises platform::Error on
 * bad syntax. bind must run before matches: it resolves names to Fields, puts the field on the
 * left of each comparison and converts literals to the field's type once, so each evaluation only
 * reads values through a callback mapping a field index to its value.
 */
#include "platform/recordset/FilterExpression.h"

#include "platform/Error.h"
#include "platform/recordset/FieldValue.h"

namespace platform
{

namespace
{

// The order of these values is relied on by the mirrored table in bindNode.
enum class Op { Eq, Ne, Lt, Gt, Le, Ge };

struct Token {
    enum Kind { End, LParen, RParen, Operator, Text, Number, Name, And, Or, Not, Is, Null, True, False } kind = End;
    QString text;
};

struct Operand {
    enum Kind { FieldRef, Literal } kind = Literal;
    QString name;     // field name
    QVariant literal; // as written: QString, double or bool
    const Field *field = nullptr;
    QVariant converted; // literal in the type of the field it is compared with
    // isConverted tells valueOf to use converted instead of literal; only convertLiteral sets it,
    // during bind.
    bool isConverted = false;
    bool partial = false; // 'abc*'
};

} // namespace

struct FilterExpression::Node {
    // And and Or use left and right, Not uses left only, Compare uses a, op and b, IsNull uses a
    // and negate.
    enum Kind { And, Or, Not, Compare, IsNull } kind = Compare;
    std::unique_ptr<Node> left, right;
    Operand a, b;
    Op op = Op::Eq;
    bool negate = false; // IS NOT NULL
};

namespace
{

using Node = FilterExpression::Node;

[[noreturn]] void bad(const QString &text, const QString &why)
{
    throw Error(QStringLiteral("Expression de filtre incorrecte (%1) : %2").arg(why, text));
}

class Lexer
{
public:
    explicit Lexer(const QString &text) : text_(text) {}

    Token next()
    {
        while (pos_ < text_.size() && text_.at(pos_).isSpace())
            ++pos_;
        if (pos_ >= text_.size())
            return {};
        const QChar c = text_.at(pos_);
        if (c == QLatin1Char('('))
            return single(Token::LParen);
        if (c == QLatin1Char(')'))
            return single(Token::RParen);
        if (c == QLatin1Char('\''))
            return quoted();
        if (c == QLatin1Char('['))
            return bracketed();
        if (QStringLiteral("=<>!").contains(c))
            return oper();
        // A '-' starts a number whenever another character follows it; number() then takes only
        // digits and dots, so "-x" yields "-" and is rejected in operand().
        if (c.isDigit() || c == QLatin1Char('.') || (c == QLatin1Char('-') && pos_ + 1 < text_.size()))
            return number();
        if (c.isLetter() || c == QLatin1Char('_'))
            return word();
        bad(text_, QStringLiteral("caractère '%1'").arg(c));
    }

private:
    Token single(Token::Kind kind) { return {kind, QString(text_.at(pos_++))}; }

    Token quoted()
    {
        QString value;
        ++pos_;
        while (pos_ < text_.size()) {
            const QChar c = text_.at(pos_++);
            if (c != QLatin1Char('\'')) {
                value += c;
            } else if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('\'')) {
                value += c;
                ++pos_;
            } else {
                return {Token::Text, value};
            }
        }
        bad(text_, QStringLiteral("texte non terminé"));
    }

    Token bracketed()
    {
        const int close = text_.indexOf(QLatin1Char(']'), pos_);
        if (close < 0)
            bad(text_, QStringLiteral("crochet non fermé"));
        // Bracketed names may hold spaces; the text between the brackets is trimmed, so "[ Unit
        // price ]" names "Unit price".
        Token t{Token::Name, text_.mid(pos_ + 1, close - pos_ - 1).trimmed()};
        pos_ = close + 1;
        return t;
    }

    Token oper()
    {
        // Two-character operators come first so "<=" is not read as "<" followed by "=".
        static const char *const ops[] = {"<>", "!=", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops) {
            const QLatin1String s(op);
            if (QStringView(text_).mid(pos_).startsWith(s)) {
                pos_ += s.size();
                return {Token::Operator, s};
            }
        }
        bad(text_, QStringLiteral("opérateur"));
    }

    Token number()
    {
        const int start = pos_++;
        while (pos_ < text_.size() && (text_.at(pos_).isDigit() || text_.at(pos_) == QLatin1Char('.')))
            ++pos_;
        return {Token::Number, text_.mid(start, pos_ - start)};
    }

    Token word()
    {
        const int start = pos_;
        while (pos_ < text_.size() && (text_.at(pos_).isLetterOrNumber() || text_.at(pos_) == QLatin1Char('_')))
            ++pos_;
        const QString w = text_.mid(start, pos_ - start);
        static const std::pair<const char *, Token::Kind> keywords[] = {
            {"AND", Token::And},   {"OR", Token::Or},     {"NOT", Token::Not},    {"IS", Token::Is},
            {"NULL", Token::Null}, {"TRUE", Token::True}, {"FALSE", Token::False}};
        // Keywords match case-insensitively, so "and" works; the token keeps the text as written.
        for (const auto &[k, kind] : keywords)
            if (w.compare(QLatin1String(k), Qt::CaseInsensitive) == 0)
                return {kind, w};
        return {Token::Name, w};
    }

    const QString &text_;
    int pos_ = 0;
};

class Parser
{
public:
    explicit Parser(const QString &text) : text_(text), lexer_(text) { advance(); }

    std::unique_ptr<Node> parse()
    {
        auto root = orExpr();
        if (token_.kind != Token::End)
            bad(text_, QStringLiteral("« %1 » inattendu").arg(token_.text));
        return root;
    }

private:
    void advance() { token_ = lexer_.next(); }

    bool accept(Token::Kind kind)
    {
        if (token_.kind != kind)
            return false;
        advance();
        return true;
    }

    std::unique_ptr<Node> binary(Node::Kind kind, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->left = std::move(left);
        n->right = std::move(right);
        return n;
    }

    // Precedence from lowest: OR, AND, NOT and parentheses, then one comparison; the loops nest to
    // the left, so a OR b OR c is (a OR b) OR c.
    std::unique_ptr<Node> orExpr()
    {
        auto left = andExpr();
        while (accept(Token::Or))
            left = binary(Node::Or, std::move(left), andExpr());
        return left;
    }

    std::unique_ptr<Node> andExpr()
    {
        auto left = notExpr();
        while (accept(Token::And))
            left = binary(Node::And, std::move(left), notExpr());
        return left;
    }

    std::unique_ptr<Node> notExpr()
    {
        // NOT applies to the next factor only: NOT a AND b means (NOT a) AND b.
        if (accept(Token::Not))
            return binary(Node::Not, notExpr(), nullptr);
        if (accept(Token::LParen)) {
            auto inner = orExpr();
            if (!accept(Token::RParen))
                bad(text_, QStringLiteral("parenthèse non fermée"));
            return inner;
        }
        return comparison();
    }

    std::unique_ptr<Node> comparison()
    {
        auto n = std::make_unique<Node>();
        n->a = operand();
        // IS [NOT] NULL may follow any operand, literals included, and takes no right operand.
        if (accept(Token::Is)) {
            n->kind = Node::IsNull;
            n->negate = accept(Token::Not);
            if (!accept(Token::Null))
                bad(text_, QStringLiteral("NULL attendu"));
            return n;
        }
        if (token_.kind != Token::Operator)
            bad(text_, QStringLiteral("opérateur de comparaison attendu"));
        n->op = operatorOf(token_.text);
        advance();
        n->b = operand();
        return n;
    }

    static Op operatorOf(const QString &s)
    {
        if (s == QLatin1String("="))
            return Op::Eq;
        if (s == QLatin1String("<>") || s == QLatin1String("!="))
            return Op::Ne;
        if (s == QLatin1String("<"))
            return Op::Lt;
        if (s == QLatin1String(">"))
            return Op::Gt;
        if (s == QLatin1String("<="))
            return Op::Le;
        return Op::Ge;
    }

    Operand operand()
    {
        Operand o;
        switch (token_.kind) {
        case Token::Name:
            o.kind = Operand::FieldRef;
            o.name = token_.text;
            break;
        case Token::Text:
            o.literal = token_.text;
            break;
        case Token::Number: {
            bool ok = false;
            o.literal = token_.text.toDouble(&ok);
            if (!ok)
                bad(text_, QStringLiteral("nombre « %1 »").arg(token_.text));
            break;
        }
        case Token::True:
        case Token::False:
            o.literal = token_.kind == Token::True;
            break;
        default:
            bad(text_, token_.kind == Token::End ? QStringLiteral("expression incomplète")
                                                 : QStringLiteral("« %1 » inattendu").arg(token_.text));
        }
        advance();
        return o;
    }

    const QString &text_;
    Lexer lexer_;
    Token token_;
};

// Converts a literal to the type of the field it is compared with.
void convertLiteral(Operand &literal, const Field &field, bool partialAllowed)
{
    const QString text = literal.literal.toString();
    // Partial matching applies only to a quoted text ending in '*' compared by = or <> with a
    // String or Memo field: 'abc*' keeps "abc" and later matches by prefix.
    if (partialAllowed && literal.literal.typeId() == QMetaType::QString && text.endsWith(QLatin1Char('*')) &&
        (field.type() == FieldType::String || field.type() == FieldType::Memo)) {
        literal.partial = true;
        literal.converted = text.chopped(1);
        literal.isConverted = true;
        return;
    }
    if (literal.literal.typeId() == QMetaType::QString && text.isEmpty() && field.type() != FieldType::String &&
        field.type() != FieldType::Memo) {
        literal.converted = QVariant(); // compared with '' : only null matches
        literal.isConverted = true;
        return;
    }
    // Other literals get the field's conversion and size, so 'abc' against an Integer field raises
    // platform::Error during bind.
    literal.converted = field.converted(literal.literal);
    literal.isConverted = true;
}

void bindOperand(Operand &o, const RecordSet &set)
{
    if (o.kind != Operand::FieldRef)
        return;
    // An unknown field name raises here, at bind time, not during evaluation.
    o.field = set.findField(o.name);
    if (!o.field)
        throw Error(QStringLiteral("Champ '%1' introuvable dans le filtre").arg(o.name));
}

void bindNode(Node &n, const RecordSet &set)
{
    if (n.left)
        bindNode(*n.left, set);
    if (n.right)
        bindNode(*n.right, set);
    if (n.kind != Node::Compare && n.kind != Node::IsNull)
        return;
    bindOperand(n.a, set);
    bindOperand(n.b, set);
    // A literal on the left is moved right and the operator mirrored: 5 < [Qty] becomes [Qty] > 5,
    // so later code only handles a field on the left.
    if (n.kind == Node::Compare && n.a.kind == Operand::Literal && n.b.kind == Operand::FieldRef) {
        std::swap(n.a, n.b);
        static const Op mirrored[] = {Op::Eq, Op::Ne, Op::Gt, Op::Lt, Op::Ge, Op::Le};
        n.op = mirrored[static_cast<int>(n.op)];
    }
    if (n.kind == Node::Compare && n.a.field && n.b.kind == Operand::Literal)
        convertLiteral(n.b, *n.a.field, n.op == Op::Eq || n.op == Op::Ne);
}

bool holds(Op op, int c)
{
    switch (op) {
    case Op::Eq:
        return c == 0;
    case Op::Ne:
        return c != 0;
    case Op::Lt:
        return c < 0;
    case Op::Gt:
        return c > 0;
    case Op::Le:
        return c <= 0;
    case Op::Ge:
        return c >= 0;
    }
    return false;
}

bool isText(FieldType t)
{
    return t == FieldType::String || t == FieldType::Memo;
}

// A bound field reads the record through the callback; a literal gives its converted value once
// bind has converted it.
QVariant valueOf(const Operand &o, const std::function<QVariant(int)> &values)
{
    if (o.field)
        return values(o.field->index());
    return o.isConverted ? o.converted : o.literal;
}

bool compareNode(const Node &n, const std::function<QVariant(int)> &values, RecordSet::FilterOptions options)
{
    const bool ci = options.caseInsensitive;
    // Two literals compare as numbers when both are doubles, otherwise as texts: 2 < 10 holds, but
    // '2' < 10 compares "2" with "10" and is false.
    if (!n.a.field) { // two literals
        const QVariant a = n.a.literal, b = n.b.literal;
        const bool numeric = a.typeId() == QMetaType::Double && b.typeId() == QMetaType::Double;
        return holds(n.op, numeric ? fieldvalue::compare(FieldType::Float, a, b)
                                   : fieldvalue::compare(FieldType::String, a.toString(), b.toString(), ci));
    }
    const FieldType type = n.a.field->type();
    QVariant left = values(n.a.field->index());
    QVariant right = valueOf(n.b, values);
    // A second field of another type is converted to the left field's type, raising
    // platform::Error when its value does not fit; null stays null.
    if (n.b.field && n.b.field->type() != type)
        right = right.isNull() ? QVariant() : n.a.field->converted(right);
    if (isText(type)) {
        // Text fields compare as strings, so a null value reads as "" and [Name] = '' also matches
        // null names.
        left = left.toString();
        right = right.toString();
        // With noPartialCompare the pattern is compared as written, '*' included.
        if (n.b.partial && options.noPartialCompare) {
            right = n.b.literal;
        } else if (n.b.partial) {
            const bool starts =
                left.toString().startsWith(right.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
            // Under <> a partial pattern holds when the text does not start with the prefix.
            return n.op == Op::Eq ? starts : !starts;
        }
    } else if (left.isNull() || right.isNull()) {
        // For non-text types a null side makes every comparison false except = between a null
        // field and a null literal, such as [Date] = ''; two null fields do not match.
        return n.op == Op::Eq && left.isNull() && right.isNull() && !n.b.field;
    }
    return holds(n.op, fieldvalue::compare(type, left, right, ci));
}

bool evaluate(const Node &n, const std::function<QVariant(int)> &values, RecordSet::FilterOptions options)
{
    switch (n.kind) {
    case Node::And:
        return evaluate(*n.left, values, options) && evaluate(*n.right, values, options);
    case Node::Or:
        return evaluate(*n.left, values, options) || evaluate(*n.right, values, options);
    case Node::Not:
        return !evaluate(*n.left, values, options);
    case Node::IsNull: {
        const QVariant v = valueOf(n.a, values);
        // negate flips the test: IS NOT NULL holds for any value that is neither null nor invalid.
        return (v.isNull() || !v.isValid()) != n.negate;
    }
    case Node::Compare:
        return compareNode(n, values, options);
    }
    return false;
}

} // namespace

// Parsing happens here, so a syntax error raises platform::Error before any binding.
FilterExpression::FilterExpression(const QString &text) : root_(Parser(text).parse()) {}

FilterExpression::~FilterExpression() = default;

void FilterExpression::bind(const RecordSet &set)
{
    // Fields are looked up in the given set and kept as pointers, so the tree refers to that set's
    // Field objects afterwards.
    bindNode(*root_, set);
    bound_ = true;
}

bool FilterExpression::matches(const std::function<QVariant(int)> &values, RecordSet::FilterOptions options) const
{
    // values(i) must give the value of the field with index i for the record tested; options
    // choose case-insensitivity and whether 'abc*' patterns act as prefixes.
    return evaluate(*root_, values, options);
}

} // namespace platform
