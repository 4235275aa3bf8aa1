-- A store, a branch and a customer with two open credit vouchers and a third one settled earlier: the
-- settlement pays the customer's whole balance, 150.75 + 49.25 - 20.00 = 180.00.
INSERT INTO configuracao (Nome, Endereco, Cidade, Estado) VALUES ('LOJA CENTRO', 'RUA XV, 100', 'CURITIBA', 'PR');
INSERT INTO filial (Codigofilial, Nomefilial) VALUES (1, 'MATRIZ');
INSERT INTO vales (codigonota, codigocliente, nomecliente, data, credito, debito, baixado, hora) VALUES
    (5001, 31, 'CARLOS LIMA', CURDATE(), 150.75, 0, 'N', '10:00:00'),
    (5002, 31, 'CARLOS LIMA', CURDATE(), 49.25, 0, 'N', '10:05:00'),
    (5000, 31, 'CARLOS LIMA', CURDATE(), 0, 20, 'S', '09:00:00'),
    (6001, 27, 'ANA PAULA', CURDATE(), 77.00, 0, 'N', '11:00:00');
